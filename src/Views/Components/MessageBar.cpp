/*
 * Shows one message at a time in a strip: either a text handed in directly or a failure recorded
 * by the view model. A recorded failure is not shown at once: the handler of the view model's
 * `changed` keeps it in `pending_` and queues one `settleTurn`, which shows it unless an alert
 * came up in the same turn. A living Scope keeps new failures out of the bar. `shown_` ties the
 * visible text to its failure, so that the strip closes when that failure is cleared while other
 * texts stay.
 */
#include "Views/Components/MessageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "ViewModels/ContentViewModel.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {
// A count rather than a flag, so scopes may nest or overlap and end in any order; the bar is quiet
// until the last is gone. It is shared by every bar in the process.
int scopes = 0;
}

MessageBar::Scope::Scope() {
    ++scopes;
}

MessageBar::Scope::~Scope() {
    --scopes;
}

bool MessageBar::Scope::active() {
    return scopes > 0;
}

MessageBar::MessageBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("messageBar"));
    setAccessibleName(QStringLiteral("Message"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 6, 6);
    icon_ = new QLabel;
    icon_->setPixmap(Icons::icon(QStringLiteral("exclamationmark.triangle.fill")).pixmap(16, 16));
    layout->addWidget(icon_);
    // A failure may quote a file's path or a provider's web address: it breaks at the bar's edge.
    label_ = wrappingLabel(QString(), this);
    label_->setObjectName(QStringLiteral("messageText"));
    layout->addWidget(label_, 1);
    auto* dismiss = new QToolButton;
    dismiss->setObjectName(QStringLiteral("dismissMessage"));
    dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    dismiss->setToolTip(QStringLiteral("Dismiss"));
    dismiss->setAutoRaise(true);
    dismiss->setText(QStringLiteral("✕"));
    connect(dismiss, &QToolButton::clicked, this, &QWidget::hide);
    layout->addWidget(dismiss);
    hide();
}

void MessageBar::show(const QString& text) {
    // A caller's text is tied to no failure, so a later clearing of the view model's error must
    // not hide it; settleTurn sets `shown_` again after calling this.
    shown_ = nullptr;
    icon_->setPixmap(Icons::icon(QStringLiteral("exclamationmark.triangle.fill")).pixmap(16, 16));
    label_->setText(text);
    setAccessibleDescription(text);
    QFrame::show();
}

void MessageBar::showNote(const QString& text) {
    shown_ = nullptr;
    label_->setText(text);
    setAccessibleDescription(text);
    icon_->setPixmap(Icons::icon(QStringLiteral("info.circle")).pixmap(16, 16));
    QFrame::show();
}

QString MessageBar::text() const {
    return label_->text();
}

void MessageBar::reportFailuresOf(ContentViewModel& viewModel) {
    using Field = ContentViewModel::Field;
    connect(&viewModel, &ContentViewModel::changed, this, [this, &viewModel](Field field) {
        if (field == Field::error) {
            if (!viewModel.error()) {
                // The record of the last failure has been stored since: shown on, it would be false.
                if (pending_ == lastFailure_) pending_ = nullptr;
                if (shown_ && shown_ == lastFailure_) {
                    shown_ = nullptr;
                    hide();
                }
                lastFailure_ = nullptr;
                return;
            }
            lastFailure_ = viewModel.error();
            // Claimed now, while the operation that failed is still on the stack. The writer now
            // faces that one, where it shows: an older failure left in the bar would mislead.
            if (Scope::active()) {
                leaveShownFailure();
                return;
            }
            pending_ = viewModel.error();
            pendingLead_ = viewModel.failureLead();
        } else if (field == Field::showingAlert && viewModel.showingAlert()) {
            // An alert alone also queues a settleTurn, which resets this flag; left set, it would
            // silence a failure of a later turn.
            alertRaised_ = true;
        } else {
            return;
        }
        if (settling_) return;
        settling_ = true;
        // Queued because the alert may be raised after the failure is recorded; by the next turn
        // both are known. Several failures in one turn leave only the last in `pending_`.
        QMetaObject::invokeMethod(this, &MessageBar::settleTurn, Qt::QueuedConnection);
    });
}

void MessageBar::leaveShownFailure() {
    if (!shown_) return;
    shown_ = nullptr;
    hide();
}

void MessageBar::settleTurn() {
    settling_ = false;
    if (pending_ && !alertRaised_) {
        show(barFailureText(pendingLead_, pending_));
        shown_ = pending_;
    } else if (pending_) {
        leaveShownFailure();  // the alert tells of the failure the writer now faces
    }
    pending_ = nullptr;
    alertRaised_ = false;
}

void MessageBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::SystemColors::orange;
    fill.setAlphaF(0.16f);
    painter.fillRect(rect(), Theme::Colors::parchment.color());
    // At 16 percent opacity the orange only tints the parchment laid down before it.
    painter.fillRect(rect(), fill);
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::Colors::inkDust.color());
    QFrame::paintEvent(event);
}

}  // namespace quillory

#include "moc_MessageBar.cpp"
