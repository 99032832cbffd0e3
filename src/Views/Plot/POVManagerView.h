#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The point-of-view manager; starts on its screen-time tab.
class POVManagerView : public QWidget {
    Q_OBJECT

  public:
    explicit POVManagerView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
