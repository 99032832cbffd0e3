#pragma once

#include <QWidget>

#include "Models/MagicSystem.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordCard.h"

namespace quillory {

class WorldArea;
class RecordCreateSheet;

// What a magic system's card shows: the sparkles and name, "Source: …", three lines of description and
// "Cost: …" with its bolt, each only when there is text.
struct MagicSystemCard {
    static CardContent content(const MagicSystem& system);
};

// The magic systems section's browser: the selected book's magic systems as cards, narrowed by a
// search of name and source, in the view model's order; a click selects one, "New Magic System"
// opens the create sheet. The search and the sheet's typing live only as long as the screen.
class MagicSystemGridView : public RecordGridScreen {
    Q_OBJECT
  public:
    explicit MagicSystemGridView(WorldArea& viewModel, QWidget* parent = nullptr);

    // Opens the create sheet ("New Magic System", name and description).
    RecordCreateSheet* openCreateSheet() override;
};

}  // namespace quillory
