#pragma once

#include "Models/Starship.h"
#include "Views/Components/RecordCard.h"
#include "Views/SciFi/SciFiBrowser.h"

namespace quillory {

class RecordCreateSheet;

// A starship's card: the ship and name over its designation, an "FTL" badge, its class, "Crew: N"
// with its speed, and where it is, each only when there is text.
struct StarshipCard {
    static CardContent content(const Starship& starship);
};

// The read-only page of one starship: "Designation: …", "<class> Class • FTL Capable", the box of
// the ship's figures (crew only when above 0), then description, armament, affiliation and status.
class StarshipDetailView : public SciFiDetailView {
    Q_OBJECT
  public:
    StarshipDetailView(WorldArea& viewModel, Starship starship, std::function<void()> onClose,
                       QWidget* parent = nullptr);
    const Starship& starship() const { return starship_; }

  private:
    Starship starship_;
};

// The starships section's browser: searched in name, designation, class and location, sorted by name,
// class or crew capacity (largest first); a click shows the page in place of the grid.
class StarshipGridView : public SciFiBrowser {
    Q_OBJECT
  public:
    enum class SortOption { name, shipClass, crewCapacity };

    explicit StarshipGridView(WorldArea& viewModel, QWidget* parent = nullptr);

    static QStringList sortTitles();
    static bool before(SortOption option, const Starship& a, const Starship& b);
    static QStringList shipClasses();
    // Opens the create sheet ("New Starship": name, designation and class, none chosen).
    RecordCreateSheet* openCreateSheet();
};

}  // namespace quillory
