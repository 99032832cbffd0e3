#include <gtest/gtest.h>

#include <QHash>
#include <QTimeZone>
#include <functional>

#include "Database/Persistence.h"
#include "Models/AICharacterTraits.h"
#include "Models/Chapter.h"
#include "Models/Character.h"
#include "Models/Creature.h"
#include "Models/Deity.h"
#include "Models/Faction.h"
#include "Models/Foreshadowing.h"
#include "Models/Location.h"
#include "Models/MagicSystem.h"
#include "Models/Manuscript.h"
#include "Models/OutlineItem.h"
#include "Models/POVKnowledgeEntry.h"
#include "Models/Planet.h"
#include "Models/Relationship.h"
#include "Models/Scene.h"
#include "Models/SceneComment.h"
#include "Models/SceneVersion.h"
#include "Models/SnowflakeCharacter.h"
#include "Models/SnowflakeProject.h"
#include "Models/SnowflakeScene.h"
#include "Models/Starship.h"
#include "Models/Subplot.h"
#include "Models/Technology.h"
#include "Models/WorldItem.h"
#include "Models/WritingSession.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// What a damaged library may hold where the app writes a value of its own.
const char* const kDamage[] = {"NULL", "''", "'x!'", "42", "'[1,'", "'2024-03-01T10:00:00Z'"};

QString asText(const SqlValue& v) {
    if (auto i = std::get_if<qint64>(&v)) return QString::number(*i);
    if (auto r = std::get_if<double>(&v)) return QString::number(*r, 'g', 17);
    if (auto t = std::get_if<QString>(&v)) return *t;
    if (auto b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
    return QString();
}

// A date column's instant: text in a known form, or seconds since 1970 as a number.
std::optional<QDateTime> instantOf(const SqlValue& v) {
    if (auto i = std::get_if<qint64>(&v)) return QDateTime::fromSecsSinceEpoch(*i, QTimeZone::utc());
    if (auto r = std::get_if<double>(&v))
        return QDateTime::fromMSecsSinceEpoch(qint64(*r * 1000), QTimeZone::utc());
    return Timestamp::parse(asText(v));
}

// Equal as stored values: the same text or number, or the same instant in two spellings.
bool sameValue(const SqlValue& a, const SqlValue& b) {
    // An optional sub-record's absence, as SQL or as JSON.
    const auto absent = [](const SqlValue& v) { return asText(v) == u"null"; };
    if (absent(a) || absent(b))
        return (absent(a) || std::holds_alternative<std::monostate>(a)) &&
               (absent(b) || std::holds_alternative<std::monostate>(b));
    // A flag's 42 is its true.
    const auto* flagA = std::get_if<qint64>(&a);
    const auto* flagB = std::get_if<qint64>(&b);
    if (flagA && flagB && *flagA != 0 && *flagB != 0 && (*flagA == 1 || *flagB == 1)) return true;
    const bool nullA = std::holds_alternative<std::monostate>(a);
    if (nullA || std::holds_alternative<std::monostate>(b))
        return nullA == std::holds_alternative<std::monostate>(b);
    if (asText(a) == asText(b)) return true;
    const auto instantA = instantOf(a);
    return instantA && instantA == instantOf(b);
}

SqlValue valueOf(const RowValues& row, const QString& column) {
    for (const ColumnValue& v : row)
        if (QLatin1String(v.name) == column) return v.value;
    return {};
}

SqlValue stored(Database& d, const char* table, const QString& column, qint64 id) {
    return d.scalar(QStringLiteral(R"(SELECT %1 FROM %2 WHERE "id" = ?)")
                        .arg(Database::quoted(column), Database::quoted(QString::fromLatin1(table))),
                    {id});
}

// A record of each kind as the app makes it, the n-th of its table with its foreign keys pointing at
// the n-th row of the table each names.
template <class R>
qint64 addRow(Database& d, QHash<QString, QList<qint64>>& made) {
    const qint64 n = made.value(QString::fromLatin1(R::tableName)).size();
    RowValues row = R().toRow();
    std::erase_if(row, [](const ColumnValue& v) { return qstrcmp(v.name, "id") == 0; });
    // A day has one writing session.
    for (ColumnValue& v : row)
        if (qstrcmp(v.name, "date") == 0) v.value = QStringLiteral("2024-01-0%1").arg(n + 1);
    auto keys = d.prepare(QStringLiteral(R"(SELECT "from", "table" FROM pragma_foreign_key_list(?))"),
                          {QString::fromLatin1(R::tableName)});
    while (keys->executeStep()) {
        const QString from = QString::fromUtf8(keys->getColumn(0).getText());
        const QString parent = QString::fromUtf8(keys->getColumn(1).getText());
        for (ColumnValue& v : row)
            if (QLatin1String(v.name) == from && made.contains(parent))
                v.value = made.value(parent).value(qMin(n, made.value(parent).size() - 1));
    }
    Persistence::insertRow(d, R::tableName, row);
    const qint64 id = d.lastInsertedRowId();
    made[QString::fromLatin1(R::tableName)].append(id);
    return id;
}

struct Kind {
    const char* table;
    std::function<qint64(Database&, QHash<QString, QList<qint64>>&)> add;
    // Reads every row of the table as the app's lists do: the ids read, and the damaged row's
    // record as it would be written back, when it was read.
    std::function<std::pair<QList<qint64>, std::optional<RowValues>>(Database&, qint64)> read;
    std::function<void(Database&, qint64, const RowValues&)> writeBack;
};

template <class R>
Kind kind() {
    return {R::tableName, &addRow<R>,
            [](Database& d, qint64 damaged) {
                std::pair<QList<qint64>, std::optional<RowValues>> out;
                for (const R& r : fetchAll<R>(d)) {
                    out.first.append(r.id.value_or(-1));
                    if (r.id == damaged) out.second = r.toRow();
                }
                return out;
            },
            [](Database& d, qint64 id, const RowValues& row) {
                Persistence::updateRow(d, R::tableName, id, row);
            }};
}

// Every list the app loads, parents first.
const QList<Kind>& kinds() {
    static const QList<Kind> all = {
        kind<Manuscript>(),
        kind<Chapter>(),
        kind<Scene>(),
        kind<SceneVersion>(),
        kind<SceneComment>(),
        kind<Character>(),
        kind<Location>(),
        kind<Relationship>(),
        kind<WorldItem>(),
        kind<OutlineItem>(),
        kind<Subplot>(),
        kind<Foreshadowing>(),
        kind<POVKnowledgeEntry>(),
        kind<WritingSession>(),
        kind<AICharacterTraits>(),
        kind<MagicSystem>(),
        kind<Deity>(),
        kind<Faction>(),
        kind<Creature>(),
        kind<Technology>(),
        kind<Starship>(),
        kind<Planet>(),
        kind<SnowflakeProject>(),
        kind<SnowflakeCharacter>(),
        kind<SnowflakeScene>(),
    };
    return all;
}

}  // namespace

// Every column of every list, each damage the schema lets in: the neighbour still shows; the damaged
// row reads with a default noted in the log, or, when its key is unreadable, is left out and named;
// a record read with a default and stored again unchanged leaves the damaged value as it was.
TEST(DamagedRows, OneBadValueHidesNothingAndIsNeverWrittenOver) {
    TempLibrary lib;
    QHash<QString, QList<qint64>> made;
    QHash<QString, std::pair<qint64, qint64>> rows;  // neighbour, damaged
    lib.db().writeTransaction([&](Database& d) {
        for (const Kind& k : kinds()) {
            const qint64 neighbour = k.add(d, made);
            rows.insert(QString::fromLatin1(k.table), {neighbour, k.add(d, made)});
        }
    });

    int damaged = 0;
    for (const Kind& k : kinds()) {
        const qint64 neighbour = rows.value(QString::fromLatin1(k.table)).first;
        const qint64 id = rows.value(QString::fromLatin1(k.table)).second;
        const QStringList columns =
            lib.db().queue().read([&](Database& d) { return d.columnsOf(QString::fromLatin1(k.table)); });
        for (const QString& column : columns) {
            if (column == u"id") continue;
            for (const char* damage : kDamage) {
                // An older library's pictures: the lead picture alone, made the list by the next save.
                if (column == u"images" && qstrcmp(damage, "NULL") == 0) continue;
                SCOPED_TRACE(QStringLiteral("%1.%2 = %3")
                                 .arg(QLatin1String(k.table), column, QLatin1String(damage))
                                 .toStdString());
                const SqlValue original =
                    lib.db().queue().read([&](Database& d) { return stored(d, k.table, column, id); });
                const QString set = QStringLiteral(R"(UPDATE %1 SET %2 = %3 WHERE "id" = ?)")
                                        .arg(Database::quoted(QString::fromLatin1(k.table)),
                                             Database::quoted(column), QLatin1String(damage));
                try {
                    lib.db().writeTransaction([&](Database& d) { d.execute(set, {id}); });
                } catch (const SQLiteError&) {
                    continue;  // the schema never lets it in
                }
                ++damaged;
                const SqlValue bad =
                    lib.db().queue().read([&](Database& d) { return stored(d, k.table, column, id); });
                LogCapture log;
                const auto [shown, record] =
                    lib.db().queue().read([&](Database& d) { return k.read(d, id); });
                EXPECT_TRUE(shown.contains(neighbour));
                const QString row = QStringLiteral("row %1 of %2").arg(id).arg(QLatin1String(k.table));
                if (!record) {
                    EXPECT_TRUE(column.endsWith(u"_id")) << "left out for a column that is no key";
                    EXPECT_TRUE(log.contains(QStringLiteral("Left out ") + row) &&
                                log.contains(u'"' + column + u'"'))
                        << log.lines.join(u'\n').toStdString();
                } else {
                    if (!sameValue(valueOf(*record, column), bad)) {
                        EXPECT_TRUE(
                            log.contains(QStringLiteral("Read \"%1\" of %2 as its default").arg(column, row)))
                            << log.lines.join(u'\n').toStdString();
                    }
                    lib.db().writeTransaction([&](Database& d) { k.writeBack(d, id, *record); });
                    const SqlValue after =
                        lib.db().queue().read([&](Database& d) { return stored(d, k.table, column, id); });
                    EXPECT_TRUE(sameValue(after, bad)) << "written over with " << asText(after).toStdString();
                }
                lib.db().writeTransaction([&](Database& d) {
                    d.execute(
                        QStringLiteral(R"(UPDATE %1 SET %2 = ? WHERE "id" = ?)")
                            .arg(Database::quoted(QString::fromLatin1(k.table)), Database::quoted(column)),
                        {original, id});
                });
            }
        }
    }
    EXPECT_GT(damaged, 500);
}
