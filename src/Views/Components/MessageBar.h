#pragma once

#include <QFrame>
#include <exception>

class QLabel;

namespace quillory {

class ContentViewModel;

// The main window's strip for failures that no sheet, panel or alert reports: one message at a
// time, plain text, closed by its button.
class MessageBar : public QFrame {
    Q_OBJECT

  public:
    explicit MessageBar(QWidget* parent = nullptr);

    using QFrame::show;
    // Shows `text`, replacing what was shown.
    void show(const QString& text);
    // Shows the outcome of a step the writer started that reports nowhere else, as news, not a warning.
    void showNote(const QString& text);
    QString text() const;

    // While one lives, the failures the view model records belong to whoever made it (a sheet or
    // panel showing its own operation's error): the bar stays quiet. Hold one across the operation,
    // also while an asynchronous one is running.
    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        static bool active();
    };

    // Shows each failure the view model records outside a Scope, unless an alert is raised for it
    // in the same event-loop turn: a failure is reported once.
    void reportFailuresOf(ContentViewModel& viewModel);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void settleTurn();
    // Hides the view model's failure the bar shows, if it shows one (a note stays).
    void leaveShownFailure();

    QLabel* icon_;
    QLabel* label_;
    std::exception_ptr pending_;
    std::exception_ptr shown_;        // the view model's failure the bar shows, if any
    std::exception_ptr lastFailure_;  // the view model's latest failure
    QString pendingLead_;
    bool alertRaised_ = false;
    bool settling_ = false;
};

}  // namespace quillory
