#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The relationship graph of the characters.
class RelationshipGraphView : public QWidget {
    Q_OBJECT

  public:
    explicit RelationshipGraphView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
