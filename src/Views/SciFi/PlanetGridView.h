#pragma once

#include "Models/Planet.h"
#include "Views/Components/RecordCard.h"
#include "Views/SciFi/SciFiBrowser.h"

namespace quillory {

class RecordCreateSheet;

// A planet's card in its planet colour: the globe and name over "<system> System", its type as a
// badge, gravity, atmosphere (with "Breathable") and population, each only when it applies.
struct PlanetCard {
    static CardContent content(const Planet& planet);
};

// The read-only page of one planet: name, system and type lines, "Physical Characteristics" always,
// "Demographics" from a population of 1, then the filled boxes.
class PlanetDetailView : public SciFiDetailView {
    Q_OBJECT
  public:
    PlanetDetailView(WorldArea& viewModel, Planet planet, std::function<void()> onClose,
                     QWidget* parent = nullptr);
    const Planet& planet() const { return planet_; }

  private:
    Planet planet_;
};

// The planets section's browser: searched in name, system, type and atmosphere, sorted by name, type
// or population (largest first); a click shows the page in place of the grid.
class PlanetGridView : public SciFiBrowser {
    Q_OBJECT
  public:
    enum class SortOption { name, planetType, population };

    explicit PlanetGridView(WorldArea& viewModel, QWidget* parent = nullptr);

    static QStringList sortTitles();
    static bool before(SortOption option, const Planet& a, const Planet& b);
    static QStringList planetTypes();
    // Opens the create sheet ("New Planet": name, system name and type, "Terrestrial" at first).
    RecordCreateSheet* openCreateSheet();
};

}  // namespace quillory
