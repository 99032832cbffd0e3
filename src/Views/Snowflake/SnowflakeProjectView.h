#pragma once

#include <QWidget>

#include "Models/SnowflakeProject.h"

namespace quillory {

class ContentViewModel;

// The ten steps of one Snowflake project. The page shown stays when another record of its kind is
// selected: it is handed the new record and keeps its own state.
class SnowflakeProjectView : public QWidget {
    Q_OBJECT

  public:
    SnowflakeProjectView(ContentViewModel& viewModel, SnowflakeProject project, QWidget* parent = nullptr);

    const SnowflakeProject& project() const { return project_; }
    void setProject(SnowflakeProject project);

  private:
    ContentViewModel* viewModel_;
    SnowflakeProject project_;
};

}  // namespace quillory
