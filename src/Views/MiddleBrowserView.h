#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The middle column: what the chosen section holds, to pick from.
class MiddleBrowserView : public QWidget {
    Q_OBJECT

  public:
    explicit MiddleBrowserView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
