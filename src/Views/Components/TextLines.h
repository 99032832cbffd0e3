#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace quillory {

// Draws untrusted text as plain text wrapped into at most `maxLines` lines of `width` starting at
// `topLeft`, the last line elided; line breaks count as spaces. `align` is Qt::AlignLeft or
// Qt::AlignHCenter. Returns the height used. Uses the painter's pen.
qreal drawTextLines(QPainter* painter, const QPointF& topLeft, qreal width, QString text, const QFont& font,
                    int maxLines, Qt::Alignment align = Qt::AlignLeft);

// How many of at most `maxLines` lines drawTextLines would draw (0 for no text).
int textLineCount(QString text, const QFont& font, qreal width, int maxLines);

}  // namespace quillory
