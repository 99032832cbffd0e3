#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Views/Cast/MapPins.h"
#include "Views/Components/PaintedText.h"
#include "Views/Style/Theme.h"

using namespace quillory;

namespace {

// Rows of `image` holding a pixel darker than mid-grey, in [top, bottom).
int inkedRows(const QImage& image, int top, int bottom, int left = 0, int right = -1) {
    if (right < 0) right = image.width();
    int rows = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = left; x < right; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

// Thai and Devanagari letters with strokes below the line and marks above it.
const QString kThai = QStringLiteral("ฎีฐู ญาติ มาลีวัลย์");
const QString kDevanagari = QStringLiteral("सीता कृष्णमूर्ति");

// A painted line is as tall as the fonts its letters are drawn in: Thai's lower strokes are not cut
// at the Latin font's line. A Latin line keeps the font's height.
TEST(ScriptHeight, APaintedLineIsAsTallAsItsFallbackFonts) {
    const QFont font = Theme::systemFont(13, QFont::Bold);
    for (const QString& text : {QStringLiteral("Maren Ashworth"), kThai, kDevanagari}) {
        SCOPED_TRACE(text.toStdString());
        // The same text drawn with room to spare: every row it inks.
        QImage free(600, 100, QImage::Format_RGB32);
        free.fill(Qt::white);
        QPainter painter(&free);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, 50), text);
        painter.end();
        PaintedText line(text, font, [] { return QColor(Qt::black); });
        line.resize(line.sizeHint());
        const QImage picture = line.grab().toImage();
        EXPECT_EQ(inkedRows(picture, 0, picture.height()), inkedRows(free, 0, free.height()));
        if (text.startsWith(u'M')) {
            EXPECT_EQ(line.sizeHint().height(), QFontMetrics(font).height());
        }
    }
}

// The map pin's hover card makes room for a Thai name and draws its lower strokes.
TEST(ScriptHeight, TheMapPinCardDrawsATallNameWhole) {
    Location thai;
    thai.name = kThai;

    QImage card(hoverCardSize(thai).toSize() + QSize(20, 20), QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    paintHoverCard(&painter, {10, 10}, thai, QImage());
    painter.end();
    // Under the Latin line's foot, before the caption below: only the name's lower strokes.
    const int foot = 10 + 12 + int(QFontMetricsF(Theme::systemFont(13, QFont::Bold)).height());
    EXPECT_GT(inkedRows(card, foot, foot + 3, 10 + 12 + 48 + 10, card.width() - 22), 0);
}

}  // namespace
