#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The world bible: lore entries, searched and filtered by category.
class WorldLoreView : public QWidget {
    Q_OBJECT

  public:
    explicit WorldLoreView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
