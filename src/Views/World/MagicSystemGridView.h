#pragma once

#include <QWidget>

#include "Models/MagicSystem.h"
#include "Views/Components/RecordCard.h"

namespace quillory {

class CardGrid;
class ContentViewModel;
class RecordBrowser;
class RecordCreateSheet;
class RecordFilterProxy;

// What a magic system's card shows: the sparkles and name, "Source: …", three lines of description and
// "Cost: …" with its bolt, each only when there is text.
struct MagicSystemCard {
    static CardContent content(const MagicSystem& system);
};

// The magic systems section's browser: the selected book's magic systems as cards, narrowed by a
// search of name and source, in the view model's order; a click selects one, "New Magic System"
// opens the create sheet. The search and the sheet's typing live only as long as the screen.
class MagicSystemGridView : public QWidget {
    Q_OBJECT
  public:
    explicit MagicSystemGridView(ContentViewModel& viewModel, QWidget* parent = nullptr);

    RecordBrowser* browser() const { return browser_; }
    CardGrid* grid() const;
    RecordFilterProxy* filter() const { return filter_; }
    // Opens the create sheet ("New Magic System", name and description).
    RecordCreateSheet* openCreateSheet();

  private:
    ContentViewModel& viewModel_;
    RecordBrowser* browser_;
    RecordFilterProxy* filter_;
};

}  // namespace quillory
