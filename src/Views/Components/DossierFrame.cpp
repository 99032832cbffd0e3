/*
 * Keeps a record's page in a stack for the frame's whole life and adds an edit form beside it only
 * while one is open. The constructor leaves the page without a body, since `fillBody` is pure
 * virtual there; a subclass calls `rebuildBody` once it is built, and again whenever its record
 * changes.
 */
#include "Views/Components/DossierFrame.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FullscreenImageOverlay.h"

namespace quillory {

DossierFrame::DossierFrame(const QString& backText, const QString& editName, QWidget* parent)
    : QStackedWidget(parent), viewer_(new FullscreenImageHost(this)) {
    QPushButton *back = nullptr, *edit = nullptr;
    QWidget* header = recordPageHeader(backText, back, edit, nullptr);
    edit->setObjectName(editName);
    connect(back, &QPushButton::clicked, this, &DossierFrame::closeRequested);
    // `this->` is needed because the local button `edit` hides the method.
    connect(edit, &QPushButton::clicked, this, [this] { this->edit(); });
    const DossierPage page = dossierPage(header, this);
    page_ = page.page;
    scroll_ = page.scroll;
    pageLayout_ = page.layout;
    addWidget(page_);
}

FullscreenImageOverlay* DossierFrame::overlay() const {
    return viewer_->overlay();
}

void DossierFrame::rebuildBody() {
    if (goingAway_) return;
    // Read before the old body leaves the layout, which can shrink the bar's range.
    const int scrolled = scroll_->verticalScrollBar()->value();
    if (body_) {
        pageLayout_->removeWidget(body_);
        body_->deleteLater();
    }
    // Set before `fillBody` runs, so that `bodyWidget()` already gives the new parent.
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("dossierBody"));
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(24);
    fillBody(body);
    body->addStretch();
    pageLayout_->addWidget(body_, 1);
    scroll_->verticalScrollBar()->setValue(scrolled);
}

// Expects no open form: `form_` holds just one, and `closeForm` removes only that.
void DossierFrame::showForm(QWidget* form) {
    form_ = form;
    addWidget(form_);
    setCurrentWidget(form_);
}

void DossierFrame::closeForm() {
    if (!form_) return;
    setCurrentWidget(page_);
    removeWidget(form_);
    // The form may be inside its own button's click.
    form_->deleteLater();
    form_ = nullptr;
}

}  // namespace quillory

#include "moc_DossierFrame.cpp"
