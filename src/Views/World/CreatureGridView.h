#pragma once

#include <QWidget>
#include <optional>

#include "Models/Creature.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordCard.h"
#include "Views/Style/Theme.h"

class QComboBox;

namespace quillory {

class WorldArea;
class RecordCreateSheet;

// What a creature's card shows: the hare, name and species, two lines of description, the size,
// intelligence and threat badges; the dot, the threat badge and the outline in the threat colour.
struct CreatureCard {
    static CardContent content(const Creature& creature);
    // 0–3 green, 4–6 yellow, 7–9 orange, anything else red.
    static Theme::Color threatColor(qint64 threatLevel);
};

// The creatures section's browser (the bestiary): the selected book's creatures as cards, narrowed by
// a search of name and then species and sorted by the chosen order (every order stable); a click
// selects one, "New Creature" opens the create sheet (name and species).
class CreatureGridView : public RecordGridScreen {
    Q_OBJECT
  public:
    enum class CreatureSortOption { threat, name, intelligence };
    static QString toRaw(CreatureSortOption option);
    // Only the three menu texts give an option.
    static std::optional<CreatureSortOption> sortOption(const QString& raw);
    // Whether `a` comes before `b` in that order.
    static bool before(CreatureSortOption option, const Creature& a, const Creature& b);
    // Sapient 0, Sentient 1, Animal 2, Mindless 3 (exact texts); anything else 99.
    static int intelligenceRank(const QString& level);

    explicit CreatureGridView(WorldArea& viewModel, QWidget* parent = nullptr);

    QComboBox* sortMenu() const { return sort_; }
    RecordCreateSheet* openCreateSheet() override;

  private:
    QComboBox* sort_;
};

}  // namespace quillory
