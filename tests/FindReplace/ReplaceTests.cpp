/*
 * Checks replacing a term in a scene's stored content, which is either plain text or RTF in Base64
 * behind a prefix, and the hits reported for one scene. The formatted cases mostly start from one
 * scene of two paragraphs, built in a QTextDocument and encoded; the result is decoded again to
 * compare its text and the format of single characters. Content without a hit, or that cannot be
 * read, must come back as the very same string.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "Platform/SceneText.h"
#include "Platform/TextAttributes.h"
#include "Support/QtPrinters.h"
#include "ViewModels/FindReplaceEngine.h"

using namespace quillory;

namespace {

QTextCharFormat bold() {
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    return f;
}

// Sets just italics and the highlight colour. The AIGenerated property checked after the
// replacement is not set here, so it has to arise on the way through encoding and decoding.
QTextCharFormat aiText() {
    QTextCharFormat f;
    f.setFontItalic(true);
    f.setForeground(TextAttributes::aiHighlightColor());
    return f;
}

// "Plain start " + bold "lantern glowed" + " end." / AI-marked italic "Lan" + plain "tern again": the
// first hit begins a run, the second one straddles two.
QString formattedScene() {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Plain start "), QTextCharFormat());
    c.insertText(QStringLiteral("lantern glowed"), bold());
    // The explicit default format matters: without it the cursor would go on in bold.
    c.insertText(QStringLiteral(" end."), QTextCharFormat());
    c.insertBlock();
    c.insertText(QStringLiteral("Lan"), aiText());
    c.insertText(QStringLiteral("tern again"), QTextCharFormat());
    return SceneText::encode(doc);
}

// The format of each character of a decoded scene, for spot checks.
QTextCharFormat formatOf(QTextDocument& doc, int position) {
    QTextCursor c(&doc);
    // charFormat() describes the character before the cursor, hence the step past the one asked
    // for.
    c.setPosition(position + 1);
    return c.charFormat();
}

TEST(ReplaceInSceneContent, FormattedSceneKeepsEachRunsFormat) {
    const auto result = FindReplace::replaceInSceneContent(
        formattedScene(), TextMatcher("lantern", false, true), QStringLiteral("lamp"));
    EXPECT_EQ(result.count, 2);
    ASSERT_TRUE(SceneText::isEncoded(result.newContent));
    const auto doc = SceneText::toDocument(result.newContent);
    ASSERT_TRUE(doc);
    const QString plain = doc->toPlainText();
    ASSERT_EQ(plain, QStringLiteral("Plain start lamp glowed end.\nlamp again"));
    EXPECT_EQ(SceneText::plainText(result.newContent), plain);

    // 12 characters, then 11 of "lamp glowed" and 5 of " end." make 28. The paragraph break, at 28
    // itself, is left out.
    for (int i = 0; i < 28; ++i)  // bold exactly "lamp glowed"
        EXPECT_EQ(formatOf(*doc, i).fontWeight() == QFont::Bold, i >= 12 && i < 23) << i;

    // The whole replacement takes the format of the first character it replaces.
    for (int i = 29; i < 33; ++i) {
        const QTextCharFormat replaced = formatOf(*doc, i);
        EXPECT_TRUE(replaced.fontItalic()) << i;
        EXPECT_TRUE(replaced.boolProperty(TextAttributes::AIGenerated)) << i;
        EXPECT_TRUE(TextAttributes::isAIHighlightColor(replaced.foreground().color())) << i;
    }
    // The space after the second "lamp" was plain and stays so: the replacement takes the format
    // of "Lan" but must not spread it further.
    EXPECT_FALSE(formatOf(*doc, 33).fontItalic());
}

// A no-break space is a character of its own (typographic and French text use it), and a line
// break inside a paragraph stays one: a term holding either finds and replaces what it names.
TEST(ReplaceInSceneContent, NoBreakSpacesAndLineBreaksOfFormattedScenesAreMatched) {
    // The blank after \line ends the control word and is not text, so "came" follows the line
    // break directly.
    const QByteArray rtf = "{\\rtf1 Dr.\\~Who\\line came, Dr. Who left}";
    const QString stored = u"RTF_BASE64:" + QString::fromLatin1(rtf.toBase64());
    EXPECT_EQ(SceneText::plainText(stored), QStringLiteral("Dr.\u00A0Who\u2028came, Dr. Who left"));
    const auto result = FindReplace::replaceInSceneContent(
        stored, TextMatcher(QStringLiteral("Dr.\u00A0Who\u2028"), true, false), QStringLiteral("He "));
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(SceneText::plainText(result.newContent), QStringLiteral("He came, Dr. Who left"));
}

TEST(ReplaceInSceneContent, PlainTextAndWhatIsLeftAlone) {
    const QString decomposedCafe = QStringLiteral("un cafe\u0301 noir");
    const QString formatted = formattedScene();
    struct Case {
        const char* name;
        QString content;
        QString find;
        bool wholeWord;
        QString replacement;
        QString expected;
        qint64 count;
    };
    // Results are compared as stored strings, so encoding a scene anew without a hit would fail.
    // Case is ignored in these rows, which means "base" would also match the RTF_BASE64 prefix if
    // that were searched. In the café row 5 units give way to 3; replacing just 4 would leave the
    // old accent behind on the new word.
    const Case cases[] = {
        {"whole words only", "Ann, Anna and Ann's hat", "Ann", true, "Bea", "Bea, Anna and Bea's hat", 2},
        {"whole Thai words only", QStringLiteral("แม่กินข้าวกับผม ข้าวของแม่"), QStringLiteral("ข้าว"), true,
         QStringLiteral("ขนม"), QStringLiteral("แม่กินขนมกับผม ข้าวของแม่"), 1},
        {"an empty replacement deletes", "aaaa b", "aa", false, "", " b", 2},
        {"a hit longer than the term is replaced whole", decomposedCafe, QStringLiteral("caf\u00E9"), false,
         QStringLiteral("th\u00E9"), QStringLiteral("un th\u00E9 noir"), 1},
        {"the replacement is literal text", "a b", "b", false, "$1\\0", "a $1\\0", 1},
        {"an empty term changes nothing", "Ann", "", false, "x", "Ann", 0},
        {"an empty term leaves a formatted scene as stored", formatted, "", false, "x", formatted, 0},
        {"no hit leaves a formatted scene as stored", formatted, "candle", false, "x", formatted, 0},
        {"invalid Base64 stays", "RTF_BASE64:not base64!", "base", false, "x", "RTF_BASE64:not base64!", 0},
        {"a payload that is no RTF stays", "RTF_BASE64:aGVsbG8gd29ybGQ=", "hello", false, "x",
         "RTF_BASE64:aGVsbG8gd29ybGQ=", 0},
    };
    for (const Case& c : cases) {
        const auto result = FindReplace::replaceInSceneContent(
            c.content, TextMatcher(c.find, false, c.wholeWord), c.replacement);
        EXPECT_EQ(result.newContent, c.expected) << c.name;
        EXPECT_EQ(result.count, c.count) << c.name;
    }
}

TEST(SceneMatches, HitsCarryTheirSceneAndPlainTextPositions) {
    Chapter chapter;
    chapter.id = 7;
    chapter.title = QString();  // shown as stored, also when empty
    Scene scene;
    scene.id = 11;
    scene.chapterId = 7;
    scene.content = formattedScene();

    const auto hits = FindReplace::sceneMatches(chapter, scene, TextMatcher("LANTERN", false, false));
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].sceneId, 11);
    EXPECT_EQ(hits[0].chapterId, 7);
    EXPECT_EQ(hits[0].chapterTitle, QString());
    EXPECT_EQ(hits[0].sceneTitle, QStringLiteral("Untitled Scene"));
    // "Plain start " fills 0 to 11, so the first hit is at 12. The first paragraph has 31
    // characters and its break counts as one more, which puts the second hit at 32.
    EXPECT_EQ(hits[0].plainTextRange, (TextRange{12, 7}));
    EXPECT_EQ(hits[0].matchText, QStringLiteral("lantern"));
    // The text has 45 units, fewer than the 55 kept on each side, so the snippet is the whole text
    // without an ellipsis.
    EXPECT_EQ(hits[0].contextSnippet, QStringLiteral("Plain start lantern glowed end.\nLantern again"));
    EXPECT_EQ(hits[1].plainTextRange, (TextRange{32, 7}));
    EXPECT_EQ(hits[1].matchText, QStringLiteral("Lantern"));
    EXPECT_NE(hits[0].id, hits[1].id);
    EXPECT_EQ(hits[0].id.version(), QUuid::Random);

    scene.title = QStringLiteral("Night");
    // The stored string contains the term, but content with the prefix that cannot be decoded has
    // no text to search.
    scene.content = QStringLiteral("RTF_BASE64:bad");
    EXPECT_TRUE(FindReplace::sceneMatches(chapter, scene, TextMatcher("bad", false, false)).isEmpty());
    scene.content = QStringLiteral("the lantern");
    EXPECT_EQ(FindReplace::sceneMatches(chapter, scene, TextMatcher("lantern", true, true))[0].sceneTitle,
              QStringLiteral("Night"));
}

}  // namespace
