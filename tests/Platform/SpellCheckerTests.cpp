/*
 * Drives the spell checker with real Hunspell dictionaries: the system's en_US, copies of it under
 * other names, and a tiny Hindi one written on the spot. Each test builds its own checker from a
 * list of folders and a locale, which together decide the dictionary, then asks for spans of wrong
 * words or for a verdict on single words. What a checker accepts comes from three places: the
 * dictionary, the names set for a book, and the personal list on disk, the only one of these that
 * a second checker picks up from the first. Where no en_US is installed, the tests that need it
 * skip themselves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Platform/SpellChecker.h"

using namespace quillory;

namespace {

const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

// A span is a start and a length, so {0, 3} covers "teh" in "teh cat". The emoji takes two UTF-16
// units and the space one, which puts "wrold" at 3.
TEST(SpellChecker, FindsTheUnknownWordsOfAText) {
    SpellChecker checker({kSystemDictionaries}, QLocale(QLocale::English, QLocale::UnitedStates));
    if (!checker.isAvailable()) GTEST_SKIP() << "no en_US dictionary installed";
    struct Case {
        QString text;
        QList<SpellChecker::Span> wrong;
    };
    const Case cases[] = {
        {"teh cat", {{0, 3}}},
        {QString::fromUtf8("She didn\u2019t know, didn't care."),
         {}},                                               // typographic and straight apostrophes
        {"Room 101b and 3rd floor", {}},                    // words with digits are not checked
        {QString::fromUtf8("\U0001F600 wrold"), {{3, 5}}},  // positions in UTF-16 units
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(checker.misspelledWords(c.text), c.wrong) << c.text.toStdString();
}

TEST(SpellChecker, OnlyWordsOfTheDictionarysScriptsAreAsked) {
    SpellChecker english({kSystemDictionaries}, QLocale(QLocale::English, QLocale::UnitedStates));
    if (!english.isAvailable()) GTEST_SKIP() << "no en_US dictionary installed";
    // The starts count every unit of the skipped script: the Hindi words with their spaces take 4
    // + 1 + 2 + 1 + 3 + 1 = 12 units, so "teh" begins at 12. The Thai run is 14 units and a space,
    // giving 15.
    const struct {
        QString text;
        QList<SpellChecker::Span> wrong;
    } cases[] = {
        {"सीता ने कहा teh", {{12, 3}}},
        {"มาลีเดินไปตลาด wrold", {{15, 5}}},
        {"王小明说：你好 teh", {{8, 3}}},
        {"ليلى بنت يوسف", {}},
        {"Zoe\u0308 teh", {{0, 4}, {5, 3}}},  // Latin with a separate accent is still the dictionary's
        {"tehसीता", {}},                      // a word with a letter it cannot judge
    };
    for (const auto& c : cases) EXPECT_EQ(english.misspelledWords(c.text), c.wrong) << c.text.toStdString();

    // The dictionary's own alphabet decides: one of Devanagari judges Devanagari and leaves Latin alone.
    QTemporaryDir dir;
    // Hunspell reads a dictionary as a pair of files with one base name: the .aff sets the
    // encoding and rules, the .dic starts with a word count and then lists the words.
    QFile aff(dir.filePath("hi_IN.aff")), dic(dir.filePath("hi_IN.dic"));
    ASSERT_TRUE(aff.open(QIODevice::WriteOnly) && dic.open(QIODevice::WriteOnly));
    aff.write("SET UTF-8\nTRY \xe0\xa4\xbe\xe0\xa4\xbf\xe0\xa5\x80\xe0\xa4\x95\xe0\xa4\xb8\xe0\xa4\xa4\n");
    dic.write(QStringLiteral("1\nसीता\n").toUtf8());
    aff.close();
    dic.close();
    SpellChecker hindi({dir.path()}, QLocale(QLocale::Hindi, QLocale::India));
    ASSERT_EQ(hindi.dictionary(), "hi_IN");
    // The first word is in the list. The second differs by one letter, starts after four units and
    // a space, and is the only one reported; "teh" is Latin and passes unasked.
    EXPECT_EQ(hindi.misspelledWords("सीता सीटा teh"), (QList<SpellChecker::Span>{{5, 4}}));
}

TEST(SpellChecker, TheInterfaceLanguageFirstThenAmericanEnglishElseNone) {
    QTemporaryDir dir;
    // Copies en_US under another name, so the name reported by the checker tells which file was
    // picked although the contents are the same. The old copy goes first because QFile::copy does
    // not overwrite.
    auto install = [&](const QString& name) {
        for (const char* ext : {".aff", ".dic"}) {
            QFile::remove(dir.filePath(name + ext));
            ASSERT_TRUE(QFile::copy(kSystemDictionaries + "/en_US" + ext, dir.filePath(name + ext)));
        }
    };
    if (!QFile::exists(kSystemDictionaries + "/en_US.dic")) GTEST_SKIP() << "no en_US dictionary installed";
    // The locale stays German through all three stages; only the folder changes, from empty to
    // en_US alone to both.
    EXPECT_FALSE(SpellChecker({dir.path()}, QLocale(QLocale::German, QLocale::Germany)).isAvailable());
    install("en_US");
    EXPECT_EQ(SpellChecker({dir.path()}, QLocale(QLocale::German, QLocale::Germany)).dictionary(), "en_US");
    install("de_DE");
    EXPECT_EQ(SpellChecker({dir.path()}, QLocale(QLocale::German, QLocale::Germany)).dictionary(), "de_DE");
    // Unavailable: nothing is wrong.
    EXPECT_TRUE(SpellChecker({dir.path() + "/missing"}).misspelledWords("teh").isEmpty());
}

TEST(SpellChecker, TheWritersOwnWordsAreCorrect) {
    SpellChecker checker({kSystemDictionaries}, QLocale(QLocale::English, QLocale::UnitedStates));
    if (!checker.isAvailable()) GTEST_SKIP() << "no en_US dictionary installed";
    // The result tells whether the names changed: the same list given a second time returns false.
    EXPECT_TRUE(checker.setNames({"Mara Vell", QString::fromUtf8("Ysolde O\u2019Rourke"), "Greyport"}));
    EXPECT_FALSE(checker.setNames({"Mara Vell", QString::fromUtf8("Ysolde O\u2019Rourke"), "Greyport"}));
    // Names are split into words, so "Mara" and "Vell" each pass alone. Case counts ("vell" is
    // wrong), a possessive of a name passes, and the curly apostrophe of the stored name matches
    // the straight one asked for.
    const struct {
        const char* word;
        bool correct;
    } cases[] = {
        {"Vell", true},   {"Mara", true},       {"Greyport", true}, {"Greyport's", true}, {"O'Rourke", true},
        {"Ysolde", true}, {"Greyportt", false}, {"vell", false},    {"Zorvath", false},
    };
    for (const auto& c : cases) EXPECT_EQ(checker.isCorrect(QString::fromUtf8(c.word)), c.correct) << c.word;
    EXPECT_EQ(checker.misspelledWords(QString::fromUtf8("Vell\u2019s boat")), QList<SpellChecker::Span>{});
    // Another book's names replace these.
    checker.setNames({"Zorvath"});
    EXPECT_FALSE(checker.isCorrect("Vell"));
    EXPECT_TRUE(checker.isCorrect("Zorvath"));
    EXPECT_FALSE(checker.suggestions("teh").isEmpty());
}

// Line by line: what is not one word is skipped, the rest is read; a list that cannot be read is none.
TEST(SpellChecker, ThePersonalListIsReadLineByLineAndAddedTo) {
    if (!QFile::exists(kSystemDictionaries + "/en_US.dic")) GTEST_SKIP() << "no en_US dictionary installed";
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Opening a file for writing creates the file but not its folders.
    QDir().mkpath(QFileInfo(SpellChecker::personalWordsFile()).path());
    {
        // The inner scope closes the file, so its contents are flushed to disk before a checker is
        // built.
        QFile list(SpellChecker::personalWordsFile());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // The literal is split after \xfe because a hex escape swallows every hex digit that
        // follows, and the "Ba" of "Badbytes" would be two of them.
        list.write(
            "Quellith\r\n\n  Brannoch  \ntwo words\n\xff\xfe"
            "Badbytes\n" +
            QByteArray(200, 'k') + "\n<script>\nVarrow");
    }
    SpellChecker checker({kSystemDictionaries}, english);
    // "words" is correct through the English dictionary, not through the skipped line "two words".
    const struct {
        QString word;
        bool correct;
    } cases[] = {{"Quellith", true},  {"Brannoch", true},          {"Varrow", true},
                 {"Badbytes", false}, {QString(200, u'k'), false}, {"words", true}};
    for (const auto& c : cases) EXPECT_EQ(checker.isCorrect(c.word), c.correct) << c.word.toStdString();

    // Added words go on their own line and are known to the next run; ignored ones are not kept.
    EXPECT_TRUE(checker.addToDictionary("Tessaly"));
    checker.ignoreWord("Oblomar");
    EXPECT_TRUE(checker.isCorrect("Oblomar"));
    EXPECT_FALSE(checker.addToDictionary("two words"));
    SpellChecker next({kSystemDictionaries}, english);
    EXPECT_TRUE(next.isCorrect("Tessaly"));
    // The list ended in "Varrow" without a line end, so this holds only if "Tessaly" was not
    // appended to that same line.
    EXPECT_TRUE(next.isCorrect("Varrow"));
    EXPECT_FALSE(next.isCorrect("Oblomar"));

    // A list that cannot be read (a folder in its place) adds nothing and breaks nothing.
    QFile::remove(SpellChecker::personalWordsFile());
    ASSERT_TRUE(QDir().mkpath(SpellChecker::personalWordsFile()));
    SpellChecker unread({kSystemDictionaries}, english);
    EXPECT_FALSE(unread.isCorrect("Tessaly"));
    EXPECT_TRUE(unread.isCorrect("cat"));
    // False says the word was not saved; the running checker accepts it all the same.
    EXPECT_FALSE(unread.addToDictionary("Tessaly"));
    EXPECT_TRUE(unread.isCorrect("Tessaly"));
}

}  // namespace
