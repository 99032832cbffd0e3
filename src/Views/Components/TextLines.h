#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillory {

// Draws untrusted text as plain text wrapped into at most `maxLines` lines of `width` starting at
// `topLeft`, the last line elided; line breaks count as spaces. `align` is Qt::AlignLeft or
// Qt::AlignHCenter. Returns the height used. Uses the painter's pen.
qreal drawTextLines(QPainter* painter, const QPointF& topLeft, qreal width, QString text, const QFont& font,
                    int maxLines, Qt::Alignment align = Qt::AlignLeft);

// The height of `text` on one line in `font`, with the fallback fonts its letters are drawn in (a Thai
// or Devanagari line stands taller than a Latin one), never less than the font's own line.
qreal oneLineHeight(const QString& text, const QFont& font);

// How many of at most `maxLines` lines drawTextLines would draw (0 for no text).
int textLineCount(QString text, const QFont& font, qreal width, int maxLines);

// The width of `text` on one line in `font`, line breaks counting as spaces: shaped once per text and
// font, for cards that weigh their texts on every layout pass.
qreal oneLineAdvance(const QString& text, const QFont& font);

}  // namespace quillory

namespace quillory {

// The height drawTextLines would return for these arguments (0 for no text): what a card or row
// reserves for lines it paints, each as tall as the fonts its letters are drawn in.
qreal textLinesHeight(const QString& text, const QFont& font, qreal width, int maxLines);

// Where drawTextLines would draw each line, from the block's top-left: the line's width and the height
// of the fonts its letters are drawn in. For a ground laid under the text alone.
QList<QRectF> textLineBoxes(const QString& text, const QFont& font, qreal width, int maxLines,
                            Qt::Alignment align = Qt::AlignLeft);

}  // namespace quillory
