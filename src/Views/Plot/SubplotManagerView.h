#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The subplot manager of the selected manuscript.
class SubplotManagerView : public QWidget {
    Q_OBJECT

  public:
    explicit SubplotManagerView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
