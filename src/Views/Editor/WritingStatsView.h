#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace quillory {

class EditorArea;
class PaintedText;
class ProgressRing;
class WeeklyBarChart;
namespace Decor {
class SegmentedControl;
}

// Today's writing against the daily goal, this run's words and time, the streak, the timer settings,
// the last seven days and the book's progress, as cards in one scrolling column. Loads the figures
// each time it is shown; the view model's saves keep them current while it shows.
class WritingStatsView : public QWidget {
    Q_OBJECT

  public:
    explicit WritingStatsView(EditorArea& viewModel, QWidget* parent = nullptr);

    static QString refusedGoalHint() { return QStringLiteral("Enter a whole number above 0"); }

    // The goal editor: opens with the current goal; saving stores a readable goal above 0 and closes,
    // refuses anything else with a hint and stays open; empty text closes without a change.
    void openGoalEditor();
    bool saveGoal();
    void closeGoalEditor();
    bool isEditingGoal() const;

    // Copies the active writing time every second while the panel shows.
    QTimer& ticker() const { return *ticker_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QWidget* buildGoalCard();
    QWidget* buildSessionCard();
    QWidget* buildStreakCard();
    QWidget* buildTimerCard();
    QWidget* buildWeekCard();
    QWidget* buildManuscriptCard();
    void refreshGoal();
    void refreshSession();
    void refreshStreak();
    void refreshTimer();
    void refreshWeek();
    void refreshManuscript();
    void resizeColumn();

    EditorArea& viewModel_;
    QScrollArea* scroll_;
    QTimer* ticker_;
    qint64 elapsed_ = 0;

    ProgressRing* ring_;
    QLabel* todayWords_;
    QLabel* goalFigure_;
    QPushButton* setGoal_;
    QWidget* goalEditor_;
    QLineEdit* goalField_;
    QLabel* goalHint_;

    QLabel* wordsWritten_;
    QWidget* wordsCutPill_;
    QLabel* wordsCut_;
    QLabel* timeWriting_;

    PaintedText* streak_;
    QLabel* streakUnit_;
    PaintedText* streakMessage_;

    Decor::SegmentedControl* timerMode_;
    QWidget* intervals_;
    QSpinBox* focusMinutes_;
    QSpinBox* shortBreak_;
    QSpinBox* longBreak_;

    QWidget* weekCard_;
    WeeklyBarChart* chart_;

    QWidget* manuscriptCard_;
    PaintedText* manuscriptTitle_;
    QLabel* manuscriptTotal_;
    QLabel* manuscriptTarget_;
    QLabel* manuscriptPercent_;
    QWidget* manuscriptBar_;
};

}  // namespace quillory
