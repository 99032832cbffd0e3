#pragma once

// The realistic library: the same states drawn once more, on a library whose writer's texts are as long
// and as varied as writers type them. Names of three to five words, with a hyphen, an "&", an
// apostrophe, a right-to-left part, a 40-letter word, a web address, or a part in Devanagari, Thai or
// Chinese; titles that take two and three lines; synopses, notes, comments and scene text of several
// lines, some of them in those scripts.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <functional>

#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"

namespace quillory::screens {

// Set once, before the first picture, by `--library realistic`.
inline bool& realisticLibrary() {
    static bool on = false;
    return on;
}

// A writer's compound of exactly 40 letters: no line is wide enough for it in a narrow column.
inline QString fortyLetterWord() {
    return QStringLiteral("Hafenmeistersgroßmutterleuchtturmlaterne");
}

// A word of exactly 60 letters, a web address of about 150 characters, and lines in Thai and
// Devanagari, whose marks stand above and below a Latin line: what a writer or an AI may put in any text.
inline QString sixtyLetterWord() {
    return QStringLiteral("Leuchtturmwartergrossmutterslaternenputztuchaufbewahrungsort");
}
inline QString longWebAddress() {
    return QStringLiteral(
        "https://archive.sallowpoint.example.org/harbour-records/1893/keepers-logbooks/"
        "winter-of-the-long-fog/page-117?annotated=true&lang=en-GB&share=margin-notes");
}
inline QString thaiLine() {
    return QStringLiteral("มาลีเดินขึ้นบันไดไปที่ห้องตะเกียงทุกคืน");
}
inline QString devanagariLine() {
    return QStringLiteral("सीता ने दीपक जलाया और कहा कि जहाज़ नहीं आएगा");
}
// All four in one text.
inline QString longAndTall() {
    return sixtyLetterWord() + u' ' + longWebAddress() + u' ' + thaiLine() + u' ' + devanagariLine();
}

enum class Written { name, title, prose };

namespace realistic {

inline const QStringList& endings(Written kind) {
    static const QStringList names = {
        QStringLiteral("-Ashworth of Sallow Point"),
        QStringLiteral(" & the Quayle Sisters"),
        QStringLiteral(" d'Aubigny O'Rourke"),
        QStringLiteral(" بنت يوسف الحداد"),
        QStringLiteral(" ") + fortyLetterWord(),
        QStringLiteral(" of www.sallowpoint.example.org"),
        QStringLiteral(" मीरा सीता"),
        QStringLiteral(" มาลี ศรีสุข"),
        QStringLiteral(" 王小明 (Wang Xiaoming)"),
        QStringLiteral(" ") + sixtyLetterWord(),
        QStringLiteral(" of ") + longWebAddress(),
    };
    static const QStringList titles = {
        QStringLiteral(", or What the Keeper Wrote in the Margins of the Tide Tables"),
        QStringLiteral(": The Winter the Relief Ship Never Came Round Sallow Point"),
        QStringLiteral(" — A Lighthouse-Keeper's Almanac of Storms, Debts & Small Mercies"),
        QStringLiteral(" and the Grand-Duchess's Smugglers at the Lamp-Room Door"),
        QStringLiteral(" at the ") + fortyLetterWord() + QStringLiteral(" in the Fog"),
        QStringLiteral(": गंगा के किनारे दीपस्तंभ की आख़िरी रात"),
        QStringLiteral(" — คืนสุดท้ายที่ประภาคารแหลมซอลโลว์"),
        QStringLiteral("：灯塔守护者的最后一个冬天"),
        QStringLiteral(" — ") + longAndTall(),
    };
    static const QStringList prose = {
        QStringLiteral("\n\nShe writes it all down in the margin of the tide tables, between the columns for "
                       "Sallow Point and Grey Harbour, where nobody thinks to look: the lamp-room door, the "
                       "smugglers' signal, the name of the ship that never came. The chart is shared at "
                       "https://docs.example.com/document/d/1x7Qm2sallowPointAlmanac/edit?usp=sharing."),
        QStringLiteral("\n\nAsk Mr & Mrs Quayle about the winter of the long fog; they will disagree about "
                       "every detail, and both of them will be wrong in ways that matter for the last act. "
                       "The harbourmaster still calls it the ") +
            fortyLetterWord() + QStringLiteral(" affair."),
        QStringLiteral("\n\n«لم يعد القارب» — the one line Leila repeats to herself in Arabic and never "
                       "translates for Maren.\nKeep it untranslated in the final draft; the reader should "
                       "feel shut out of it, as Maren is, until the last chapter at the ") +
            fortyLetterWord() + QStringLiteral("."),
        QStringLiteral("\n\nसीता ने दीपक जलाया और मारेन से कहा कि राहत का जहाज़ इस सर्दी में नहीं आएगा। "
                       "Maren wrote it down as सीता said it, and under it the Thai line มาลีเดินขึ้นบันได"
                       "ไปที่ห้องตะเกียงทุกคืน, which มาลี herself had taught her."),
        QStringLiteral(
            "\n\n王小明说：“灯不能灭。”他每天晚上都爬上灯塔，在潮汐表的空白处写下船的名字。"
            "Maren kept 王小明's list beside the tide tables, and Rene\u0301e Okafor copied it out "
            "again in the spring."),
        QStringLiteral("\n\nThe keeper's notes: ") + longAndTall() + u'.',
    };
    switch (kind) {
        case Written::name:
            return names;
        case Written::title:
            return titles;
        case Written::prose:
            return prose;
    }
    return prose;
}

}  // namespace realistic

// Texts wholly in the scripts drawn in fallback fonts taller than the Latin one, whose marks above and
// strokes below a one-line field, a closed combo box or a chip must keep: a subplot's name, a scene's
// title and a scene's tags (beside a tag of 59 letters, wider than any chip's column).
inline QString thaiSubplotName() {
    return QStringLiteral("ตลาดน้ำ มาลี ไปตลาด");
}
inline QString devanagariSceneTitle() {
    return QStringLiteral("सीता की अंगूठी");
}
inline QStringList tallScriptTags() {
    return {QStringLiteral("ตลาดน้ำ"), QStringLiteral("अंगूठी"),
            QStringLiteral("the-harbourmasters-ledger-of-all-ships-lost-off-sallowpoint")};
}

// The names `written` gave that hold an "&", for the check of shown names.
inline QSet<QString>& writtenNamesWithAmpersand() {
    static QSet<QString> names;
    return names;
}

// `text` as the realistic library holds it: the ordinary text with a writer's length added, always the
// same for the same text, so a state can still find what it stored. The ordinary library's text as is.
inline QString written(const QString& text, Written kind) {
    if (!realisticLibrary() || text.trimmed().isEmpty()) return text;
    const QStringList& endings = realistic::endings(kind);
    for (const QString& ending : endings)
        if (text.endsWith(ending)) return text;
    const QString lengthened = text + endings.at(int(qHash(text, 0) % size_t(endings.size())));
    if (kind == Written::name && lengthened.contains(u'&')) writtenNamesWithAmpersand().insert(lengthened);
    return lengthened;
}

inline QString writtenName(const QString& text) {
    return written(text, Written::name);
}
inline QString writtenTitle(const QString& text) {
    return written(text, Written::title);
}
inline QString writtenProse(const QString& text) {
    return written(text, Written::prose);
}

// An AI's reply as both runs receive it (an AI writes such texts whatever the writer's library holds):
// each of its free texts (a JSON reply's strings of more than one word, but for the quotes it must find
// again in the scene) and a plain reply's last line end with a long word, a long web address, Thai and
// Devanagari.
inline QString lengthenedReply(const QString& reply) {
    if (reply.trimmed().isEmpty() || reply == QStringLiteral("…")) return reply;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(reply.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || json.isNull()) return reply + u' ' + longAndTall();
    const std::function<QJsonValue(const QJsonValue&, const QString&)> lengthen =
        [&](const QJsonValue& value, const QString& key) -> QJsonValue {
        if (value.isString()) {
            const QString text = value.toString();
            if (key == QStringLiteral("segment") || !text.trimmed().contains(u' ')) return text;
            return QString(text + u' ' + longAndTall());
        }
        if (value.isArray()) {
            QJsonArray array;
            for (const QJsonValue& each : value.toArray()) array.append(lengthen(each, key));
            return array;
        }
        if (value.isObject()) {
            QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                it.value() = lengthen(it.value(), it.key());
            return object;
        }
        return value;
    };
    const QJsonValue lengthened =
        lengthen(json.isObject() ? QJsonValue(json.object()) : QJsonValue(json.array()), {});
    return QString::fromUtf8(
        (lengthened.isObject() ? QJsonDocument(lengthened.toObject()) : QJsonDocument(lengthened.toArray()))
            .toJson(QJsonDocument::Compact));
}

// What a writer types into a one-line field: in the realistic library, followed by all four of
// `longAndTall`.
inline QString typed(const QString& text) {
    return realisticLibrary() ? text + u' ' + longAndTall() : text;
}

// Whether a stored name or title is the one a state gave as `ordinary`, in either library.
inline bool holds(const QString& stored, const QString& ordinary) {
    return stored == ordinary || stored == written(ordinary, Written::name) ||
           stored == written(ordinary, Written::title);
}

// The library's own tables: neither SQLite's nor the search index's.
inline QStringList storedTables(Database& db) {
    QStringList tables;
    const auto found = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND sql NOT "
        "LIKE 'CREATE VIRTUAL%'"));
    while (found->executeStep()) tables.append(QString::fromStdString(found->getColumn(0).getString()));
    return tables;
}

// Every writer's text of the library lengthened as `written` does: names, titles, date labels, hints,
// synopses, notes, descriptions and comments, in every table that has them. Texts left empty stay empty.
inline void makeRealistic(DatabaseManager& library) {
    if (!realisticLibrary()) return;
    static const QHash<QString, Written> columns = {
        {QStringLiteral("name"), Written::name},
        {QStringLiteral("title"), Written::title},
        {QStringLiteral("hint_text"), Written::title},
        {QStringLiteral("one_sentence_summary"), Written::title},
        {QStringLiteral("summary"), Written::prose},
        {QStringLiteral("synopsis"), Written::prose},
        {QStringLiteral("description"), Written::prose},
        {QStringLiteral("notes"), Written::prose},
        {QStringLiteral("body"), Written::prose},
        {QStringLiteral("background"), Written::prose},
        {QStringLiteral("goals"), Written::prose},
        {QStringLiteral("fears"), Written::prose},
        {QStringLiteral("motivation"), Written::prose},
        {QStringLiteral("what_happens"), Written::prose},
        {QStringLiteral("one_paragraph_summary"), Written::prose},
        {QStringLiteral("content"), Written::prose},
        {QStringLiteral("story_date_label"), Written::title},
        {QStringLiteral("full_background"), Written::prose},
        {QStringLiteral("multi_paragraph_description"), Written::prose},
        {QStringLiteral("one_page_synopsis"), Written::prose},
        {QStringLiteral("goal"), Written::prose},
        {QStringLiteral("conflict"), Written::prose},
        {QStringLiteral("epiphany"), Written::prose},
        {QStringLiteral("secrets"), Written::prose},
        {QStringLiteral("appearance"), Written::prose},
        {QStringLiteral("rules"), Written::prose},
        {QStringLiteral("limitations"), Written::prose},
    };
    library.queue().write([](Database& db) {
        for (const QString& table : storedTables(db))
            for (const QString& column : db.columnsOf(table)) {
                const auto kind = columns.constFind(column);
                if (kind == columns.cend()) continue;
                QList<std::pair<qint64, QString>> rows;
                const auto read = db.prepare(
                    QStringLiteral("SELECT rowid, %1 FROM %2 WHERE typeof(%1) = 'text' AND %1 != ''")
                        .arg(Database::quoted(column), Database::quoted(table)));
                while (read->executeStep()) {
                    const QString text = QString::fromStdString(read->getColumn(1).getString());
                    // Formatted scene text is left as it is; plain text is lengthened like any other.
                    if (column == QStringLiteral("content") && SceneText::isEncoded(text)) continue;
                    rows.append({read->getColumn(0).getInt64(), text});
                }
                for (const auto& [row, text] : rows)
                    db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                   .arg(Database::quoted(table), Database::quoted(column)),
                               {written(text, *kind), row});
            }
    });
}

// Every stored name and title holding an "&" (which a button, menu or tab must escape), and those
// `written` gave to libraries of a state's own.
inline QStringList storedNamesWithAmpersand(DatabaseManager& library) {
    QSet<QString> names = writtenNamesWithAmpersand();
    library.queue().read([&](Database& db) {
        for (const QString& table : storedTables(db))
            for (const QString& column : db.columnsOf(table)) {
                if (column != QStringLiteral("name") && column != QStringLiteral("title")) continue;
                const auto read = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE instr(%1, '&') > 0")
                                                 .arg(Database::quoted(column), Database::quoted(table)));
                while (read->executeStep())
                    names.insert(QString::fromStdString(read->getColumn(0).getString()));
            }
    });
    return QStringList(names.cbegin(), names.cend());
}

// The realistic library's own cast, besides the lengthened one: the names writers give that the
// fixture's short ones never test.
inline void addRealisticCast(DatabaseManager& library) {
    if (!realisticLibrary()) return;
    const QString names[] = {
        QStringLiteral("Mr & Mrs Quayle"),
        QStringLiteral("Lady Seraphina Evangeline Montgomery-Ashworth"),
        QStringLiteral("Captain Jonathan Rook"),
        QStringLiteral("ليلى بنت يوسف الحداد"),
        QStringLiteral("Brother Anselm O'Hare of Grey Harbour"),
        QStringLiteral("The Pennywhistle Family \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"),
        QStringLiteral("Zoe\u0308 Nguye\u0302\u0303n-Ha\u030Aland"),
        QStringLiteral("Ilse ") + fortyLetterWord(),
        // Names ending in a vowel sign, a Chinese name, one of a single letter, and one mixing
        // directions with a separate accent: each must still be found in the scene text.
        QStringLiteral("सीता"),
        QStringLiteral("มาลี"),
        QStringLiteral("王小明"),
        QStringLiteral("Q"),
        QStringLiteral("Rene\u0301e Okafor"),
        QStringLiteral("Leila ليلى Haddad"),
    };
    for (const QString& name : names) {
        Character character;
        character.name = name;
        character.description = QStringLiteral(
            "Comes to the lighthouse with a letter nobody asked for, and stays through the winter because "
            "the relief ship does not come.\nKnows more about the Meridian than any of them.");
        library.saveCharacter(character);
    }
}

}  // namespace quillory::screens
