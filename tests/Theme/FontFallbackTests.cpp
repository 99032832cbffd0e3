#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Views/Style/Fonts.h"
#include "Views/Style/Theme.h"

using namespace quillory;

namespace {

// Pixels darker than mid-grey where `text` is drawn alone in `font`.
int ink(const QString& text, const QFont& font) {
    QImage picture(400, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.end();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    return dark;
}

// Every script a writer may quote shows in italic serif: in a face that draws it, or where no installed
// face does, as visible boxes, never blank space.
TEST(FontFallback, StyledTextFallsBackToAFaceThatDrawsItsScript) {
    QFont italicSerif = Theme::serifFont(12);
    italicSerif.setItalic(true);
    QFont boldSerif = Theme::serifFont(12, QFont::Bold);
    const QString scripts[] = {
        QStringLiteral("لم يعد القارب"),  // no italic face installed has Arabic
        QStringLiteral("סוף הדרך"),      QStringLiteral("सीता ने कहा"), QStringLiteral("มาลีเดิน"),
        QStringLiteral("王小明说"),      QStringLiteral("ཀཁག"),  // Tibetan: no face at all
    };
    for (const QFont& font : {italicSerif, boldSerif, Theme::systemFont(12)})
        for (const QString& text : scripts) {
            const QFont chosen = Fonts::forText(font, text);
            EXPECT_GT(ink(text, chosen), 20) << text.toStdString() << " in " << font.toString().toStdString();
        }
    // What draws already stays as it is: Latin keeps its italic serif.
    const QString latin = QStringLiteral("She never translates it");
    EXPECT_EQ(Fonts::forText(italicSerif, latin), italicSerif);
    // A quote mixing Latin and Arabic gives up only the style, not the family.
    const QFont mixed = Fonts::forText(italicSerif, "\"" + latin + " لم يعد القارب\"");
    EXPECT_FALSE(mixed.italic());
    EXPECT_EQ(mixed.family(), italicSerif.family());
}

}  // namespace
