#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QPainter;
class QRectF;
class QWidget;

namespace quillory::InkAreas {

// Where a painted text or symbol (of a card, a graph node, a map pin, a badge) lies on its widget, so
// that a check of the drawn picture can measure it as it measures a label. Use: while painting, after
// drawing a text or a symbol on the screen's painter, call
//     InkAreas::note(painter, rectOfTheText, text);   // an empty text for a symbol
// in the painter's own coordinates. Nothing is kept unless a check has switched recording on; while
// recording() holds, a painting that copies a kept picture of itself draws afresh instead, so that
// its notes land on the widget.
struct Area {
    QRect rect;    // in the widget's coordinates
    QString text;  // empty for a symbol
    bool large = false;
};

namespace detail {
extern bool recordingOn;
}

inline bool recording() {
    return detail::recordingOn;
}
void setRecording(bool on);

// Notes `rect` (painter coordinates) on the widget the painter draws on; nothing when the painter
// draws on an image or a pixmap (a kept picture: note where that picture is copied instead).
// The text's size is read from the painter's font and scale.
void note(QPainter& painter, const QRectF& rect, const QString& text);
// The same for a text drawn with `QPainter::drawText(rect, flags, text)`: the part of `rect` it takes.
void noteText(QPainter& painter, const QRectF& rect, int flags, const QString& text);
// The same for a text drawn with `QPainter::drawText(baseline, text)` in the painter's font.
void noteText(QPainter& painter, const QPointF& baseline, const QString& text);
// Paints over `rect` (painter coordinates) opaquely, a node over a ring's label: the notes made
// before that it meets no longer show as noted.
void cover(QPainter& painter, const QRectF& rect);
// Forgets every note: before drawing a picture afresh.
void clear();
QList<Area> of(const QWidget* widget);

}  // namespace quillory::InkAreas
