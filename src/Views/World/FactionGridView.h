#pragma once

#include <QWidget>

#include "Models/Faction.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordCard.h"

namespace quillory {

class WorldArea;
class RecordCreateSheet;

// What a faction's card shows: the shield, name and type, two lines of description and both
// ratings as numbers.
struct FactionCard {
    static CardContent content(const Faction& faction);
};

// The factions section's browser: the selected book's factions as cards, narrowed by a search of name
// and then type, in the view model's order; a click selects one, "New Faction" opens the create sheet
// (a name and one of the ten types, "Kingdom" at each opening).
class FactionGridView : public RecordGridScreen {
    Q_OBJECT
  public:
    explicit FactionGridView(WorldArea& viewModel, QWidget* parent = nullptr);

    RecordCreateSheet* openCreateSheet() override;
};

}  // namespace quillory
