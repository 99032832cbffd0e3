#pragma once

#include <QWidget>

#include "Models/SnowflakeProject.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QMessageBox;

namespace quillory {

class SnowflakePlanner;
class SnowflakeStepView;

// The ten steps of one Snowflake project: a header with the step buttons and the view of the
// current step. The router hands it each new value of the selected project: the step view stays
// while the project and step do, and is built afresh (after storing its typing) when either changes.
class SnowflakeProjectView : public QWidget {
    Q_OBJECT

  public:
    SnowflakeProjectView(SnowflakePlanner& viewModel, SnowflakeProject project, QWidget* parent = nullptr);
    ~SnowflakeProjectView() override;

    const SnowflakeProject& project() const { return project_; }
    void setProject(SnowflakeProject project);
    // The step shown; null for a step outside 1 to 10.
    SnowflakeStepView* stepView() const { return step_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeButtons();
    void buildStep();
    void refreshHeader();
    void changeStep(int delta);
    void exportToMainWorkspace();

    SnowflakePlanner* viewModel_;
    SnowflakeProject project_;
    QWidget* header_;
    QBoxLayout* headerRow_;
    QWidget* buttonBar_;
    QLabel* title_;
    QLabel* counter_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* export_;
    QScrollArea* area_;
    SnowflakeStepView* step_ = nullptr;
};

}  // namespace quillory
