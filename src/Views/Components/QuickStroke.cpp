/*
 * Cuts a polyline into straight pieces, dashed or whole, and strokes them all in one call.
 * quickStroke takes its pieces from dashedPieces, which does the pattern arithmetic without
 * needing a painter.
 */
#include "Views/Components/QuickStroke.h"

#include <QPainter>
#include <algorithm>

namespace quillory {

QList<QLineF> dashedPieces(const QPolygonF& polyline, const QList<qreal>& dash) {
    QList<QLineF> pieces;
    if (polyline.size() < 2) return pieces;
    double patternLength = 0;
    for (qreal d : dash) patternLength += std::max<qreal>(0, d);
    // A pattern without any positive length falls back to the whole segments, as the loop below
    // could never advance through it.
    if (dash.isEmpty() || patternLength <= 0) {
        for (qsizetype i = 1; i < polyline.size(); ++i)
            if (polyline[i - 1] != polyline[i]) pieces.append(QLineF(polyline[i - 1], polyline[i]));
        return pieces;
    }
    // A dash across a corner is drawn as one piece on each side of it.
    qsizetype index = 0;
    double left = dash[0];  // of the current dash or gap
    for (qsizetype i = 1; i < polyline.size(); ++i) {
        const QLineF segment(polyline[i - 1], polyline[i]);
        const double length = segment.length();
        double at = 0;
        // With dashes {4, 2} a side of 10 yields the pieces 0 to 4 and 6 to 10. A side of no
        // length skips the loop, which also keeps the divisions by `length` away from zero.
        while (at < length) {
            const double step = std::min(left, length - at);
            if (index % 2 == 0 && step > 0)
                pieces.append(QLineF(segment.pointAt(at / length), segment.pointAt((at + step) / length)));
            at += step;
            left -= step;
            // The tolerance absorbs rounding remainders that would otherwise turn into sliver
            // pieces.
            if (left <= 1e-9) {
                index = (index + 1) % dash.size();
                left = std::max<qreal>(0, dash[index]);
            }
        }
    }
    // A piece without length could still show as a dot through its square caps.
    pieces.erase(
        std::remove_if(pieces.begin(), pieces.end(), [](const QLineF& l) { return l.p1() == l.p2(); }),
        pieces.end());
    return pieces;
}

void quickStroke(QPainter& painter, const QPolygonF& polyline, const QColor& color, double width,
                 const QList<qreal>& dash) {
    const QList<QLineF> pieces = dashedPieces(polyline, dash);
    if (pieces.isEmpty()) return;
    painter.save();
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawLines(pieces);
    painter.restore();
}

}  // namespace quillory
