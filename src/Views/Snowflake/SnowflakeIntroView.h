#pragma once

#include "Views/Components/EmptyState.h"

namespace quillory {

class ContentViewModel;

// The Snowflake section while no loaded project is selected: what the method is and a way to start one.
class SnowflakeIntroView : public EmptyState {
    Q_OBJECT

  public:
    explicit SnowflakeIntroView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
