#pragma once

#include "Models/Technology.h"
#include "Views/Components/RecordCard.h"
#include "Views/SciFi/SciFiBrowser.h"

namespace quillory {

class RecordCreateSheet;

// A technology's card: the chip and name, its category as a badge, ten level dots with "N/10", three
// lines of description and its availability, each only when there is text.
struct TechnologyCard {
    static CardContent content(const Technology& technology);
};

// The read-only page of one technology: its name, "Category: …", "Tech Level: N/10 • <availability>"
// and a box per filled text.
class TechnologyDetailView : public SciFiDetailView {
    Q_OBJECT
  public:
    TechnologyDetailView(WorldArea& viewModel, Technology technology, std::function<void()> onClose,
                         QWidget* parent = nullptr);
    const Technology& technology() const { return technology_; }

  private:
    Technology technology_;
};

// The technologies section's browser: the book's technologies as cards, searched in name, category
// and description, sorted by name, level (highest first) or category; a click shows the page in place
// of the grid, "New Technology" opens the create sheet.
class TechnologyGridView : public SciFiBrowser {
    Q_OBJECT
  public:
    enum class SortOption { name, techLevel, category };

    explicit TechnologyGridView(WorldArea& viewModel, QWidget* parent = nullptr);

    static QStringList sortTitles();
    static bool before(SortOption option, const Technology& a, const Technology& b);
    static QStringList categories();
    // Opens the create sheet ("New Technology": name and category, none chosen).
    RecordCreateSheet* openCreateSheet();
};

}  // namespace quillory
