/*
 * Puts the settings pages into a tab window and decides where the keyboard lands when asked.
 * placeKeyboard raises placing_ and giveKeyboardToPage lowers it, at once if the window is active,
 * otherwise after an activation seen by event. One request is therefore served once, and ordinary
 * activations leave the focus alone.
 */
#include "Views/Shell/AppSettingsView.h"

#include <QScrollArea>
#include <QTimer>

#include "Views/Components/InputRules.h"
#include "Views/Settings/AICustomizerView.h"
#include "Views/Settings/AISettingsView.h"
#include "Views/Settings/GeneralSettingsView.h"
#include "Views/Style/Icons.h"

namespace quillory {

AppSettingsView::AppSettingsView(ContentViewModel& viewModel, Appearance& appearance, QWidget* parent)
    : QTabWidget(parent) {
    setObjectName(QStringLiteral("appSettingsView"));
    setWindowTitle(QStringLiteral("Settings"));
    setMinimumSize(760, 700);
    setDocumentMode(true);
    addTab(new GeneralSettingsView(viewModel, appearance), Icons::icon(QStringLiteral("gearshape")),
           QStringLiteral("General"));
    addTab(new AISettingsView, Icons::icon(QStringLiteral("sparkles")), QStringLiteral("AI Provider"));
    addTab(new AICustomizerView, Icons::icon(QStringLiteral("slider.horizontal.3")),
           QStringLiteral("AI Style"));
    resize(sizeHint());
    leaveOnEscape(this, [this] { close(); });
}

void AppSettingsView::placeKeyboard() {
    placing_ = true;
    if (isActiveWindow()) giveKeyboardToPage();
}

bool AppSettingsView::event(QEvent* event) {
    const bool handled = QTabWidget::event(event);
    // Qt puts the keyboard back where it was once the window is active; the page's first control
    // takes it after that.
    if (event->type() == QEvent::WindowActivate && placing_)
        QTimer::singleShot(0, this, [this] {
            // Both are tested again because the window may have lost activation, or the request
            // been served, before the timer ran. An unserved request waits for the next
            // activation.
            if (placing_ && isActiveWindow()) giveKeyboardToPage();
        });
    return handled;
}

void AppSettingsView::giveKeyboardToPage() {
    placing_ = false;
    QWidget* page = currentWidget();
    if (!page) return;
    // A visible control on this page that already holds the window's focus keeps it.
    if (QWidget* focus = focusWidget(); focus && page->isAncestorOf(focus) && focus->isVisible()) return;
    // The focus chain is a ring through the whole window, so the walk ends on returning to the
    // page, and widgets outside the page, such as the tab bar, must be passed over.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        // Scroll areas can take Tab focus themselves; skipping them lets the keyboard reach a
        // control inside.
        if (!page->isAncestorOf(w) || !w->isVisibleTo(page) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QScrollArea*>(w))
            continue;
        // As if reached by Tab: the writer who asked for the window sees where the keyboard is.
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

}  // namespace quillory

#include "moc_AppSettingsView.cpp"
