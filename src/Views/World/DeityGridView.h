#pragma once

#include <QWidget>

#include "Models/Deity.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordCard.h"

namespace quillory {

class WorldArea;
class RecordCreateSheet;

// What a deity's card shows: the crown, name and title, a row of domain and alignment (there even
// when both are empty) and two lines of description.
struct DeityCard {
    static CardContent content(const Deity& deity);
};

// The pantheon section's browser: the selected book's deities as cards, narrowed by a search of
// name, title and domain, in the view model's order; a click selects one, "New Deity" opens the
// create sheet (name and title).
class DeityGridView : public RecordGridScreen {
    Q_OBJECT
  public:
    explicit DeityGridView(WorldArea& viewModel, QWidget* parent = nullptr);

    RecordCreateSheet* openCreateSheet() override;
};

}  // namespace quillory
