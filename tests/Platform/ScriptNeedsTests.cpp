#include <gtest/gtest.h>

#include <QChar>
#include <QTextBoundaryFinder>

#include "Platform/ScriptNeeds.h"

using namespace quillory;

namespace {

using Need = ScriptNeeds::Need;

TEST(ScriptNeeds, TellsWhatEachScriptNeeds) {
    struct Case {
        const char* name;
        QString text;
        std::vector<Need> needs;
    };
    const Case cases[] = {
        {"Latin prose with its quotes, dashes and accents",
         QStringLiteral("“Wait,” she said — the café’s naïve Élodie… Œuvre ß 3½ €5"),
         {}},
        {"a combining accent", QStringLiteral("cafe\u0301"), {ScriptNeeds::Marks}},
        {"a joiner", QStringLiteral("a\u200Db"), {ScriptNeeds::Marks}},
        {"Greek", QStringLiteral("Αθήνα"), {ScriptNeeds::Marks, ScriptNeeds::Fallback}},
        {"Thai",
         QStringLiteral("สวัสดีครับ"),
         {ScriptNeeds::Marks, ScriptNeeds::Unspaced, ScriptNeeds::Fallback}},
        {"Devanagari", QStringLiteral("नमस्ते"), {ScriptNeeds::Marks, ScriptNeeds::Fallback}},
        {"Chinese", QStringLiteral("王小明"), {ScriptNeeds::Han, ScriptNeeds::Fallback}},
        {"Hebrew",
         QStringLiteral("שלום"),
         {ScriptNeeds::RightToLeft, ScriptNeeds::Marks, ScriptNeeds::Fallback}},
        {"an emoji",
         QStringLiteral("ok 🙂"),
         {ScriptNeeds::Marks, ScriptNeeds::Unspaced, ScriptNeeds::Han, ScriptNeeds::Fallback,
          ScriptNeeds::RightToLeft}},
    };
    const Need every[] = {ScriptNeeds::Marks, ScriptNeeds::Unspaced, ScriptNeeds::Han, ScriptNeeds::Fallback,
                          ScriptNeeds::RightToLeft};
    for (const Case& c : cases) {
        const ScriptNeeds needs = ScriptNeeds::of(c.text);
        for (Need need : every) {
            const bool expected = std::find(c.needs.begin(), c.needs.end(), need) != c.needs.end();
            EXPECT_EQ(needs.has(need), expected) << c.name << ", need " << int(need);
        }
        EXPECT_EQ(needs.isPlain(), c.needs.empty()) << c.name;
    }
    // One Thai letter in a Latin book is enough.
    const QString latinBook = QString(5000, u'a') + QStringLiteral("ก");
    EXPECT_TRUE(ScriptNeeds::of(latinBook).has(ScriptNeeds::Unspaced));
}

// Where the neighbours alone say a letter ends in a script of marks, the text's own letter boundaries
// (a dictionary's cells in Thai, syllables in Devanagari) agree.
TEST(ScriptNeeds, LetterBoundariesOfNeighboursAgreeWithTheTextsOwn) {
    const QString texts[] = {
        QStringLiteral("ตะเกียงแกว่งไปมา เธอพูดเบาๆ ว่า “รอก่อน” แม่น้ำยามกลางคืน น้ำ ไม่มีใครตอบ ร้านกาแฟเก่า ฤๅษี"),
        QStringLiteral("लालटेन हिली। “रुको,” उसने धीरे से कहा — क्षितिज, खिड़कियाँ, बंदरगाह, अंगूठी, द्वार, श्री"),
        QStringLiteral("ພາສາລາວ ນ້ຳ ເຂົ້າ ກຳ ຄຳ"),
        QStringLiteral("বাংলা ভাষা ক্ষমা তামিழ் மொழி ಕನ್ನಡ ગુજરાતી"),
        QStringLiteral("مرحبا بالعالم שָׁלוֹם"),
        QStringLiteral("王小明说：“等等。” 日本語のテキスト ﾊﾟﾝ 한국어 텍스트"),
    };
    for (const QString& text : texts) {
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype at = 1; at < text.size(); ++at) {
            if (!ScriptNeeds::letterBoundary(text[at - 1].unicode(), text[at].unicode())) continue;
            letters.setPosition(at);
            EXPECT_TRUE(letters.isAtBoundary()) << text.toStdString() << " at " << at;
        }
    }
}

// Every code unit of the plane against Qt's own tables: the cheap test never calls a text plain that
// holds a mark or a letter not in its canonical form, a letter of a script written without spaces, a
// Chinese letter or a right-to-left one.
TEST(ScriptNeeds, NeverMissesAMarkAnUnspacedOrHanLetterOrARightToLeftOne) {
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const ScriptNeeds needs = ScriptNeeds::ofUnit(char16_t(u));
        const QChar c{char16_t(u)};
        if (c.isSurrogate()) {
            EXPECT_TRUE(needs.has(ScriptNeeds::Marks)) << std::hex << unsigned(u);
            continue;
        }
        // Where the cheap test says a letter ends, the text's own letter boundaries agree.
        if (ScriptNeeds::plainBoundary(u'a', char16_t(u)) && ScriptNeeds::plainBoundary(char16_t(u), u'a')) {
            const QString between = u'a' + QString(c) + u'a';
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, between);
            for (qsizetype at : {1, 2}) {
                letters.setPosition(at);
                EXPECT_TRUE(letters.isAtBoundary()) << std::hex << unsigned(u) << " at " << at;
            }
        }
        const QString alone(c);
        if (c.isMark() || u == 0x200C || u == 0x200D ||
            alone.normalized(QString::NormalizationForm_C) != alone) {
            EXPECT_TRUE(needs.has(ScriptNeeds::Marks)) << std::hex << unsigned(u);
        }
        switch (c.script()) {
            case QChar::Script_Thai:
            case QChar::Script_Lao:
            case QChar::Script_Khmer:
            case QChar::Script_Myanmar:
            case QChar::Script_TaiTham:
            case QChar::Script_NewTaiLue:
            case QChar::Script_TaiLe:
            case QChar::Script_Hiragana:
            case QChar::Script_Katakana:
                EXPECT_TRUE(needs.has(ScriptNeeds::Unspaced)) << std::hex << unsigned(u);
                break;
            case QChar::Script_Han:
                EXPECT_TRUE(needs.has(ScriptNeeds::Han)) << std::hex << unsigned(u);
                break;
            default:
                break;
        }
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
            direction == QChar::DirRLO || direction == QChar::DirRLI) {
            EXPECT_TRUE(needs.has(ScriptNeeds::RightToLeft)) << std::hex << unsigned(u);
        }
        // The plain road's letters are one face's letters: nothing a Latin face lacks passes as plain.
        if (needs.isPlain() && c.isLetter()) {
            EXPECT_TRUE(c.script() == QChar::Script_Latin || c.script() == QChar::Script_Common)
                << std::hex << unsigned(u);
        }
    }
}

}  // namespace
