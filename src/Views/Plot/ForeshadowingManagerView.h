#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The foreshadowing tracker of the selected manuscript.
class ForeshadowingManagerView : public QWidget {
    Q_OBJECT

  public:
    explicit ForeshadowingManagerView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
