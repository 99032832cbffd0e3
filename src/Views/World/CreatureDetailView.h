#pragma once

#include <QWidget>

#include "Models/Creature.h"

namespace quillory {

class ContentViewModel;

// The page of one creature; starts read-only. The page shown stays when another record of its kind is
// selected: it is handed the new record and keeps its own state.
class CreatureDetailView : public QWidget {
    Q_OBJECT

  public:
    CreatureDetailView(ContentViewModel& viewModel, Creature creature, QWidget* parent = nullptr);

    const Creature& creature() const { return creature_; }
    void setCreature(Creature creature);

  private:
    ContentViewModel* viewModel_;
    Creature creature_;
};

}  // namespace quillory
