#pragma once

#include <QDialog>
#include <QFuture>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quillory {

// The shared frame of the board's AI sheets: a header with the title block and a close button, an
// optional middle section, and a result area that is working, showing a result, or offering the
// start button. A reply that arrives after the sheet has closed is dropped.
class AISheet : public QDialog {
    Q_OBJECT

  public:
    enum class State { start, working, result };

    struct Texts {
        QString title;
        QString startLabel;
        QString startSymbol;
        QString startName;  // the start button's object name
        QString working;
        bool resultButtons = false;  // "Regenerate" and "Done" under the result
    };

    AISheet(const Texts& texts, QSize size, QWidget* parent = nullptr);

    State state() const;
    QString resultText() const;
    QLabel* captionLabel() const { return caption_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* regenerateButton() const { return regenerate_; }
    QPushButton* closeButton() const { return close_; }
    // Escape and the window's own close leave the sheet open; its buttons still close it.
    void setInteractivelyDismissible(bool dismissible) { dismissible_ = dismissible; }

  Q_SIGNALS:
    // The start or "Regenerate" button was pressed.
    void generateRequested();

  public Q_SLOTS:
    void reject() override;

  protected:
    // Adds the section between the header and the result area.
    void setMiddle(QWidget* middle);
    // Shows the working state, then the request's text; an empty text brings back the start button
    // and a failure shows its fallback text.
    void run(QFuture<QString> request);
    void showResult(const QString& text);

  private:
    QVBoxLayout* stack_;
    QLabel* caption_;
    QPushButton* close_;
    QStackedWidget* area_;
    QWidget* startPage_;
    QWidget* workingPage_;
    QWidget* resultPage_;
    QLabel* result_;
    QPushButton* start_;
    QPushButton* regenerate_ = nullptr;
    bool dismissible_ = true;
    int request_ = 0;
};

}  // namespace quillory
