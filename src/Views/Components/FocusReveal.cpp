#include "Views/Components/FocusReveal.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace quillory {

void revealFocusedWidgets(QScrollArea* area, int margin) {
    // The keyboard can move while the area is being taken down, when it is a scroll area no more:
    // asked through its widget self, it answers as what it still is.
    QWidget* const host = area;
    QObject::connect(qApp, &QApplication::focusChanged, area, [host, margin](QWidget*, QWidget* now) {
        auto* scroll = qobject_cast<QScrollArea*>(host);
        if (!now || !scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(now)) return;
        // A field built and focused in one step has its place only after its layout has run.
        QTimer::singleShot(0, scroll, [host, margin, field = QPointer<QWidget>(now)] {
            auto* area = qobject_cast<QScrollArea*>(host);
            if (!area || !field || !field->hasFocus() || !area->widget() ||
                !area->widget()->isAncestorOf(field))
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            area->ensureWidgetVisible(field, margin, margin);
        });
    });
}

void revealWhole(QWidget* part, int margin) {
    // After the focus reveal of a field inside `part`, which shows the caret's line only.
    QTimer::singleShot(0, part, [part, margin] {
        QScrollArea* area = nullptr;
        for (QWidget* w = part->parentWidget(); w && !area; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w);
                scroll && scroll->widget() && scroll->widget()->isAncestorOf(part))
                area = scroll;
        if (!area || !part->isVisible()) return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect place(part->mapTo(area->widget(), QPoint()), part->size());
        QScrollBar* bar = area->verticalScrollBar();
        const int view = area->viewport()->height();
        int value = bar->value();
        if (place.bottom() + margin >= value + view) value = place.bottom() + margin - view + 1;
        if (place.top() - margin < value) value = place.top() - margin;
        bar->setValue(value);
    });
}

}  // namespace quillory
