#pragma once

#include "Models/SnowflakeProject.h"
#include "ViewModels/RecordListModel.h"
#include "Views/Components/EmptyState.h"

class QListView;

namespace quillory {

class SnowflakePlanner;

// The Snowflake section while no loaded project is selected: what the method is, a way to start
// one, and the stored plans (newest first) to go back to.
class SnowflakeIntroView : public EmptyState {
    Q_OBJECT

  public:
    explicit SnowflakeIntroView(SnowflakePlanner& viewModel, QWidget* parent = nullptr);
    QListView* projectList() const { return list_; }

  private:
    void refresh();

    SnowflakePlanner* viewModel_;
    RecordListModel<SnowflakeProject>* projects_;
    QWidget* listTitle_;
    QListView* list_;
};

}  // namespace quillory
