/*
 * Keeps one message box in step with the view model's optional message. A change of the message or
 * of the active flag leads to refresh, which opens the box, updates its text or closes it; closing
 * the box clears the message in turn.
 */
#include "Views/Editor/PomodoroAlert.h"

#include <QMessageBox>

#include "ViewModels/EditorArea.h"
#include "Views/Components/FollowFields.h"

namespace quillory {

PomodoroAlert::PomodoroAlert(EditorArea& viewModel, QWidget* host, bool active)
    : QObject(host), viewModel_(viewModel), host_(host), active_(active) {
    followFields(this, viewModel, {EditorArea::Field::pomodoroAlertMessage}, [this] { refresh(); });
    refresh();
}

void PomodoroAlert::setActive(bool active) {
    active_ = active;
    refresh();
}

QMessageBox* PomodoroAlert::box() const {
    return box_;
}

void PomodoroAlert::refresh() {
    const std::optional<QString>& message = viewModel_.pomodoroAlertMessage();
    if (!message) {
        if (box_) box_->done(QMessageBox::Ok);
        return;
    }
    // An alert already open stays until dismissed, active or not.
    if (box_) {
        box_->setText(*message);
        return;
    }
    if (!active_) return;
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Pomodoro"), *message,
                                QMessageBox::Ok, host_);
    box->setObjectName(QStringLiteral("pomodoroAlert"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box_ = box;
    connect(box, &QMessageBox::finished, this, [this, box] {
        // box_ is let go before the message is cleared, because clearing it can lead back into
        // refresh, which must not find the closing box. When refresh closed the box itself the
        // message is already gone, hence the test.
        if (box_ == box) box_ = nullptr;
        if (viewModel_.pomodoroAlertMessage()) viewModel_.setPomodoroAlertMessage(std::nullopt);
    });
    box->open();
}

}  // namespace quillory

#include "moc_PomodoroAlert.cpp"
