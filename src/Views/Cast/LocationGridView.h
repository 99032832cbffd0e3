#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The location gallery (grid or world map).
class LocationGridView : public QWidget {
    Q_OBJECT

  public:
    explicit LocationGridView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
