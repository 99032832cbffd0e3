#pragma once

#include <QWidget>

#include "Models/Deity.h"

namespace quillory {

class ContentViewModel;

// The page of one deity; starts read-only. The page shown stays when another record of its kind is
// selected: it is handed the new record and keeps its own state.
class DeityDetailView : public QWidget {
    Q_OBJECT

  public:
    DeityDetailView(ContentViewModel& viewModel, Deity deity, QWidget* parent = nullptr);

    const Deity& deity() const { return deity_; }
    void setDeity(Deity deity);

  private:
    ContentViewModel* viewModel_;
    Deity deity_;
};

}  // namespace quillory
