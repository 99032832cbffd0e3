#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The sidebar: the manuscripts and the sections of the library.
class LiterarySidebarView : public QWidget {
    Q_OBJECT

  public:
    explicit LiterarySidebarView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
