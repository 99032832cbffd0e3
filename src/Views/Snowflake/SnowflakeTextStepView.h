#pragma once

#include "ViewModels/SnowflakePrompts.h"
#include "Views/Snowflake/SnowflakeStepParts.h"

namespace quillory {

class SnowflakePlanner;

// Steps 1, 2, 4 and 6: one text of the project beside the AI assistant. Typing is stored after a
// pause (PlanEdit); opening the step stores nothing. A reply goes into this view's draft only, so
// it dies with the view.
class SnowflakeTextStepView : public SnowflakeStepView {
    Q_OBJECT

  public:
    using Step = SnowflakePrompts::TextStep;
    SnowflakeTextStepView(SnowflakePlanner& viewModel, Step step, SnowflakeProject project,
                          QWidget* parent = nullptr);
    ~SnowflakeTextStepView() override;

    void setProject(const SnowflakeProject& project) override;
    bool flush() override;

  private:
    bool store();
    void generate();
    void refreshButton();
    const QString& source() const;

    SnowflakePlanner& planner_;
    Step step_;
    SnowflakeProject project_;
    QString SnowflakeProject::*field_;
    PlanTextEdit* editor_;
    QWidget* loglineBox_ = nullptr;
    PlanAIButton* button_;
    QLabel* error_;
    PlanEdit* edit_;
    bool generating_ = false;
};

}  // namespace quillory
