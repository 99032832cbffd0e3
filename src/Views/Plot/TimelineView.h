#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The story timeline; starts in narrative order on the first page of five chapter columns.
class TimelineView : public QWidget {
    Q_OBJECT

  public:
    explicit TimelineView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
