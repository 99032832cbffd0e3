/*
 * Tests how stored scene text is interpreted: a string with the exact prefix is Base64-coded RTF,
 * and anything else is literal text. The first test covers plain-text extraction, where unreadable
 * content gives an empty string; the second covers conversion to a document, where it gives no
 * document at all. The last test fixes the tolerance for recognising the AI colour, on which the
 * AI flag of text read from RTF depends.
 */
#include <gtest/gtest.h>

#include "Platform/SceneText.h"
#include "Platform/TextAttributes.h"
#include "RtfTestSupport.h"
#include "Support/QtPrinters.h"

using namespace quillory;

namespace {

QString encoded(const QByteArray& bytes) {
    return QStringLiteral("RTF_BASE64:") + QString::fromLatin1(bytes.toBase64());
}

TEST(SceneText, PlainTextOfStoredText) {
    const QString hello = encoded("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Hello\\par world}");
    QString broken = hello;
    // The prefix is 11 characters long, so position 20 lies inside the Base64 part.
    broken.insert(20, u'\n');
    QString spaced = hello;
    spaced.insert(20, u' ');
    struct Case {
        const char* name;
        QString stored;
        QString expected;
    };
    // The prefix must match in case and stand at the very start, otherwise the string is returned
    // unchanged. Base64 is read strictly: "{\rtf1 abc}" has 11 bytes and needs one padding
    // character, "{\rtf1 ab}" has 10 and needs two. In the latter the bytes "tf1" encode as dGYx,
    // so the replacement puts a padding sign in the middle of the data. A \bin count of 2147483647
    // is the largest 32-bit int, so adding a position to it in that type would overflow.
    const Case cases[] = {
        {"plain text", QStringLiteral("Just words\nand lines"), QStringLiteral("Just words\nand lines")},
        {"empty text", QString(), QString()},
        {"prefix in lower case is plain", QStringLiteral("rtf_base64:SGVsbG8="),
         QStringLiteral("rtf_base64:SGVsbG8=")},
        {"space before the prefix is plain", u' ' + hello, u' ' + hello},
        {"small RTF", hello, QStringLiteral("Hello\nworld")},
        {"Base64 with a line break", broken, QString()},
        {"Base64 with a space", spaced, QString()},
        {"Base64 with a bad character", QStringLiteral("RTF_BASE64:SGVs*G8="), QString()},
        {"Base64 not padded", QStringLiteral("RTF_BASE64:SGVsbG8"), QString()},
        {"Base64 padding inside",
         encoded("{\\rtf1 ab}").replace(QStringLiteral("GYx"), QStringLiteral("GY=")), QString()},
        {"one padding character", encoded("{\\rtf1 abc}"), QStringLiteral("abc")},
        {"two padding characters", encoded("{\\rtf1 ab}"), QStringLiteral("ab")},
        {"bytes that are not RTF", encoded("Hello"), QString()},
        {"flat RTFD", encoded(QByteArray("rtfd\0\0\0\0\3\0\0\0", 12) + "TXT.rtf{\\rtf1 x}"), QString()},
        {"unterminated groups", encoded("{\\rtf1 {\\b {\\i x"), QString()},
        {"huge \\bin", encoded("{\\rtf1 \\bin2147483647 x}"), QString()},
        {"deep nesting", encoded("{\\rtf1 " + QByteArray(100000, '{')), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(SceneText::plainText(c.stored), c.expected) << c.name;
}

TEST(SceneText, ToDocumentOfStoredText) {
    const auto plain = SceneText::toDocument(QStringLiteral("RTF_base64: literal\nsecond"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("RTF_base64: literal\nsecond"));
    // The line feed must become a paragraph of its own, not a line break within one block.
    EXPECT_EQ(plain->blockCount(), 2);

    const auto formatted = SceneText::toDocument(encoded("{\\rtf1 plain {\\b bold}}"));
    ASSERT_TRUE(formatted);
    EXPECT_EQ(formatted->toPlainText(), QStringLiteral("plain bold"));
    // The space belongs to the plain run, so bold starts exactly at its group.
    EXPECT_EQ(formatted->lastBlock().begin().fragment().text(), QStringLiteral("plain "));
    EXPECT_TRUE(formatted->find(QStringLiteral("bold")).charFormat().fontWeight() == QFont::Bold);

    // Unreadable content gives no document, so a caller cannot mistake it for an empty scene.
    EXPECT_FALSE(SceneText::toDocument(QStringLiteral("RTF_BASE64:@@@@")));
    // Valid Base64 this time, so the refusal has to come from the RTF stage.
    EXPECT_FALSE(SceneText::toDocument(encoded("not rtf")));
}

TEST(TextAttributes, AIHighlightColourWithinTolerance) {
    struct Case {
        QColor color;
        bool expected;
    };
    // Around (0.2, 0.5, 0.85), being 0.01 off in all three channels is accepted, while 0.02 off in
    // a single one is refused. The RTF bytes 51, 128 and 217 give 0.2, 0.502 and 0.851, so 8-bit
    // rounding stays within the tolerance.
    const Case cases[] = {
        {TextAttributes::aiHighlightColor(), true},
        {QColor::fromRgbF(0.21f, 0.49f, 0.86f), true},
        {QColor(51, 128, 217), true},                       // the colour as an RTF colour table holds it
        {QColor::fromRgbF(0.2f, 0.5f, 0.85f, 0.3f), true},  // alpha is not compared
        {QColor::fromRgbF(0.22f, 0.5f, 0.85f), false},
        {QColor::fromRgbF(0.2f, 0.48f, 0.85f), false},
        {QColor::fromRgbF(0.2f, 0.5f, 0.87f), false},
        {QColor::fromHsvF(0.5875f, 0.7647f, 0.85f), true},  // other colour models are converted
        {QColor(), false},
    };
    for (const auto& c : cases) {
        // name() leaves out alpha, so the translucent case is printed like an opaque colour.
        EXPECT_EQ(TextAttributes::isAIHighlightColor(c.color), c.expected) << c.color.name().toStdString();
    }
}

}  // namespace
