#pragma once

#include <QWidget>

#include "Models/MagicSystem.h"

namespace quillory {

class ContentViewModel;

// The page of one magic system; starts read-only. The page shown stays when another record of its kind is
// selected: it is handed the new record and keeps its own state.
class MagicSystemDetailView : public QWidget {
    Q_OBJECT

  public:
    MagicSystemDetailView(ContentViewModel& viewModel, MagicSystem system, QWidget* parent = nullptr);

    const MagicSystem& system() const { return system_; }
    void setSystem(MagicSystem system);

  private:
    ContentViewModel* viewModel_;
    MagicSystem system_;
};

}  // namespace quillory
