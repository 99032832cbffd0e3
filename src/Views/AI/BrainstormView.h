#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The content of the "Brainstorming Partner" window.
class BrainstormView : public QWidget {
    Q_OBJECT

  public:
    explicit BrainstormView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
