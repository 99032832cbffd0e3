#pragma once

#include <QObject>
#include <QPointer>

class QMessageBox;
class QWidget;

namespace quillory {

class EditorArea;

// Shows the Pomodoro cycle's phase message as the "Pomodoro" alert over `host` while active; OK or
// any other dismissal clears the message. A message that arrives while inactive waits for activation.
class PomodoroAlert : public QObject {
    Q_OBJECT

  public:
    PomodoroAlert(EditorArea& viewModel, QWidget* host, bool active = true);

    void setActive(bool active);
    bool isActive() const { return active_; }
    QMessageBox* box() const;

  private:
    void refresh();

    EditorArea& viewModel_;
    QWidget* host_;
    bool active_;
    QPointer<QMessageBox> box_;
};

}  // namespace quillory
