#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// Today's writing, the streak and the week's chart.
class WritingStatsView : public QWidget {
    Q_OBJECT

  public:
    explicit WritingStatsView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
