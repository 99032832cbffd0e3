#pragma once

#include <QWidget>

#include "Models/Faction.h"

namespace quillory {

class ContentViewModel;

// The page of one faction; starts read-only. The page shown stays when another record of its kind is
// selected: it is handed the new record and keeps its own state.
class FactionDetailView : public QWidget {
    Q_OBJECT

  public:
    FactionDetailView(ContentViewModel& viewModel, Faction faction, QWidget* parent = nullptr);

    const Faction& faction() const { return faction_; }
    void setFaction(Faction faction);

  private:
    ContentViewModel* viewModel_;
    Faction faction_;
};

}  // namespace quillory
