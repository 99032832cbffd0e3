/*
 * Records, while recording is on, where symbols and text were painted on each widget, for `of` to
 * read back. Drawing code reports through `note` and `noteText`, and `cover` drops what is painted
 * over later, so calls must follow the painting order. Repeated paints add to the same list until
 * `clear`.
 */
#include "Views/Components/InkAreas.h"

#include <QFontInfo>
#include <QHash>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "Views/Components/ElidedText.h"

namespace quillory::InkAreas {

namespace detail {
bool recordingOn = false;
}

namespace {

QHash<const QWidget*, QList<Area>>& notes() {
    static QHash<const QWidget*, QList<Area>> all;
    return all;
}

}  // namespace

void setRecording(bool on) {
    detail::recordingOn = on;
    if (!on) clear();
}

void note(QPainter& painter, const QRectF& rect, const QString& text) {
    if (!recording()) return;
    const auto* widget = dynamic_cast<const QWidget*>(painter.device());
    // Faded to a trace on purpose (a node a filter sets aside): it reads as out of play, like a
    // disabled control.
    if (!widget || painter.opacity() < 0.5) return;
    const QTransform& transform = painter.worldTransform();
    // Rounded outwards to whole pixels, so the ink's edges stay inside.
    const QRect shown = transform.mapRect(rect).toAlignedRect();
    if (shown.isEmpty()) return;
    bool large = false;
    if (!text.isEmpty()) {
        // Large text: 18 px and up, or 14 px and up in bold, as drawn at the painter's scale.
        const double scale = std::sqrt(std::abs(transform.determinant()));
        // The determinant is the area factor, so its root is the length factor: at 1.5 times, 2.25
        // gives 1.5, and a 12 pixel font counts as 18, large.
        const double pixels = QFontInfo(painter.font()).pixelSize() * scale;
        large = pixels >= 18 || (pixels >= 14 && painter.font().weight() >= QFont::Bold);
    }
    notes()[widget].append({shown, text, large});
}

// Cut to `rect`, so overflowing text is noted only inside its box.
void noteText(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    if (!recording() || text.trimmed().isEmpty()) return;
    note(painter, painter.boundingRect(rect, flags, text) & rect, text);
}

void noteText(QPainter& painter, const QPointF& baseline, const QString& text) {
    if (!recording() || text.trimmed().isEmpty()) return;
    const QFontMetricsF metrics(painter.font());
    note(painter,
         QRectF(baseline.x(), baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                metrics.height()),
         text);
}

void cover(QPainter& painter, const QRectF& rect) {
    if (!recording()) return;
    const auto* widget = dynamic_cast<const QWidget*>(painter.device());
    const auto found = notes().find(widget);
    if (!widget || found == notes().end()) return;
    const QRect covered = painter.worldTransform().mapRect(rect).toAlignedRect();
    // Even a partial overlap drops the whole area.
    found->removeIf([&](const Area& area) { return area.rect.intersects(covered); });
}

void clear() {
    notes().clear();
    forgetElided();
}

QList<Area> of(const QWidget* widget) {
    return notes().value(widget);
}

}  // namespace quillory::InkAreas
