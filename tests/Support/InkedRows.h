#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace quillory::test {

// Rows of `image` within `area` holding a pixel unlike `ground`: how tall the ink drawn there stands.
inline int inkedRows(const QImage& image, const QRect& area, const QColor& ground) {
    int rows = 0;
    for (int y = std::max(0, area.top()); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(area.right(), image.width() - 1); ++x)
            if (image.pixelColor(x, y) != ground) {
                ++rows;
                break;
            }
    return rows;
}

// How many rows of ink `text` stands in, drawn in `font` with room all round.
inline int freeInkRows(const QString& text, const QFont& font) {
    QImage free(800, 120, QImage::Format_RGB32);
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 60), text);
    painter.end();
    return inkedRows(free, free.rect(), Qt::white);
}

// The part of a one-line field its text is drawn in, as its style gives it.
inline QRect lineFieldContents(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    return field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
}

}  // namespace quillory::test
