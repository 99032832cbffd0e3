#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The AI side panel docked at the main window's right edge.
class AIPanelView : public QWidget {
    Q_OBJECT

  public:
    explicit AIPanelView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
