#pragma once

#include <QWidget>

#include "Views/Style/Theme.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quillory {

class BusyIndicator;
class AIArea;
class MarkdownView;

namespace Decor {
class SegmentedControl;
}

// The side panel's analysis tool: the continuity check of the selected scene against the character
// and location notes (cards coloured by severity), and a free critique of that scene. Both need a
// selected scene; each shows its failure as "Error: " above what it showed before.
class AIAnalysisView : public QWidget {
    Q_OBJECT

  public:
    explicit AIAnalysisView(AIArea& viewModel, QWidget* parent = nullptr);

    // The colour of a severity: "high" burgundy, "medium" gold, "low" inkDust, compared lower-cased
    // and untrimmed; anything else sepia.
    static Theme::Color color(const QString& severity);

    bool isAnalyzing() const { return pending_ > 0; }
    QString critiqueText() const { return critiqueText_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* buildContinuityTab();
    QWidget* buildCritiqueTab();
    QWidget* sceneHint(const QString& objectName);
    void runContinuityCheck();
    void generateCritique();
    void showIssues();
    void refresh();

    AIArea* viewModel_;
    // Requests under way; the busy state lasts until the last one settles.
    int pending_ = 0;
    QString critiqueText_;
    Decor::SegmentedControl* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QStackedWidget* continuityFaces_ = nullptr;
    QVBoxLayout* issueColumn_ = nullptr;
    QLabel* continuityError_ = nullptr;
    QWidget* busyBar_ = nullptr;
    QPushButton* runCheck_ = nullptr;
    QPushButton* rerunCheck_ = nullptr;
    QStackedWidget* critiqueFaces_ = nullptr;
    QLabel* critiqueError_ = nullptr;
    QPushButton* generateCritique_ = nullptr;
    QPushButton* regenerate_ = nullptr;
    QWidget* readingRow_ = nullptr;
    MarkdownView* critiqueView_ = nullptr;
    QLabel* noIssuesTitle_ = nullptr;
    QList<QWidget*> sceneHints_;
};

}  // namespace quillory
