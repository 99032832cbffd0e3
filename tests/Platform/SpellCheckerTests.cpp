#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Platform/SpellChecker.h"

using namespace quillory;

namespace {

const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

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

TEST(SpellChecker, TheInterfaceLanguageFirstThenAmericanEnglishElseNone) {
    QTemporaryDir dir;
    auto install = [&](const QString& name) {
        for (const char* ext : {".aff", ".dic"}) {
            QFile::remove(dir.filePath(name + ext));
            ASSERT_TRUE(QFile::copy(kSystemDictionaries + "/en_US" + ext, dir.filePath(name + ext)));
        }
    };
    if (!QFile::exists(kSystemDictionaries + "/en_US.dic")) GTEST_SKIP() << "no en_US dictionary installed";
    EXPECT_FALSE(SpellChecker({dir.path()}, QLocale(QLocale::German, QLocale::Germany)).isAvailable());
    install("en_US");
    EXPECT_EQ(SpellChecker({dir.path()}, QLocale(QLocale::German, QLocale::Germany)).dictionary(), "en_US");
    install("de_DE");
    EXPECT_EQ(SpellChecker({dir.path()}, QLocale(QLocale::German, QLocale::Germany)).dictionary(), "de_DE");
    // Unavailable: nothing is wrong.
    EXPECT_TRUE(SpellChecker({dir.path() + "/missing"}).misspelledWords("teh").isEmpty());
}

}  // namespace
