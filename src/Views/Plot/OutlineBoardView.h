#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The plot board of the selected manuscript: beats and scene cards.
class OutlineBoardView : public QWidget {
    Q_OBJECT

  public:
    explicit OutlineBoardView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
