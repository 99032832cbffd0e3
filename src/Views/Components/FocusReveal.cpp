#include "Views/Components/FocusReveal.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace quillory {

void revealFocusedWidgets(QScrollArea* area, int margin) {
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, margin](QWidget*, QWidget* now) {
        if (!now || !area->widget() || !area->widget()->isAncestorOf(now)) return;
        // A field built and focused in one step has its place only after its layout has run.
        QTimer::singleShot(0, area, [area, margin, field = QPointer<QWidget>(now)] {
            if (!field || !field->hasFocus() || !area->widget() || !area->widget()->isAncestorOf(field))
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            area->ensureWidgetVisible(field, margin, margin);
        });
    });
}

}  // namespace quillory
