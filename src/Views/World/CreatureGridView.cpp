/*
 * Shows the world's creatures as cards that can be searched, sorted and selected. bindRecordGrid()
 * ties the browser to the WorldArea list and returns the filter; a change of the sort menu then
 * gives that filter a new comparison, which fetches two records by row, asks before() about them
 * and falls back on the row numbers for equals. CreatureCard turns one record into the contents of
 * a card. The menu, toRaw() and sortOption() share one table of texts, so they cannot drift apart.
 */
#include "Views/World/CreatureGridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "ViewModels/WorldArea.h"
#include "Views/Components/RecordGrid.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Components/RecordText.h"

namespace quillory {

namespace {

using Sort = CreatureGridView::CreatureSortOption;

// The order here is the menu order, and the first entry is the order in force at the start,
// because a combo box selects the first item it is given.
constexpr std::pair<Sort, const char*> kSortTexts[] = {
    {Sort::threat, "By Threat Level"}, {Sort::name, "By Name"}, {Sort::intelligence, "By Intelligence"}};

}  // namespace

// Both ends of a range are tested, so -1 misses the green one and falls through to red, as 10
// does.
Theme::Color CreatureCard::threatColor(qint64 threatLevel) {
    if (threatLevel >= 0 && threatLevel <= 3) return Theme::SystemColors::green;
    if (threatLevel >= 4 && threatLevel <= 6) return Theme::SystemColors::yellow;
    if (threatLevel >= 7 && threatLevel <= 9) return Theme::SystemColors::orange;
    return Theme::SystemColors::red;
}

CardContent CreatureCard::content(const Creature& creature) {
    const Theme::Color threat = threatColor(creature.threatLevel);
    CardContent card;
    card.symbol = QStringLiteral("hare.fill");
    card.symbolColor = Theme::SystemColors::brown;
    card.title = creature.name;
    card.headerWraps = true;  // the name has no line limit
    card.subtitle = creature.species;
    card.accent = threat;
    card.dot = threat;
    card.addText(creature.description, Theme::TextStyles::body(), 2);
    // The badges keep their symbols when their texts are empty.
    CardContent::Block badges;
    badges.kind = CardContent::Block::Kind::labels;
    badges.font = Theme::TextStyles::caption();
    badges.parts = {{QStringLiteral("ruler"), std::nullopt, creature.sizeCategory},
                    {QStringLiteral("brain"), std::nullopt, creature.intelligenceLevel},
                    {QStringLiteral("exclamationmark.triangle"), Theme::Colors::glyph(threat),
                     QStringLiteral("Threat: %1").arg(creature.threatLevel), Theme::Colors::text(threat)}};
    card.blocks.append(badges);
    return card;
}

QString CreatureGridView::toRaw(CreatureSortOption option) {
    for (const auto& [each, text] : kSortTexts)
        if (each == option) return QString::fromLatin1(text);
    return {};
}

// The comparison is exact and case-sensitive: "By Name" is found, "by name" is not.
std::optional<CreatureGridView::CreatureSortOption> CreatureGridView::sortOption(const QString& raw) {
    for (const auto& [each, text] : kSortTexts)
        if (raw == QLatin1String(text)) return each;
    return std::nullopt;
}

int CreatureGridView::intelligenceRank(const QString& level) {
    static const QStringList ranked{QStringLiteral("Sapient"), QStringLiteral("Sentient"),
                                    QStringLiteral("Animal"), QStringLiteral("Mindless")};
    const qsizetype rank = ranked.indexOf(level);
    // indexOf() gives -1 for an unknown text, which would sort ahead of Sapient; 99 puts it behind
    // Mindless.
    return rank < 0 ? 99 : int(rank);
}

// The comparisons are strict, so two equal creatures give false both ways round, and the tie rule
// in the constructor depends on that. Threat runs from high to low.
bool CreatureGridView::before(CreatureSortOption option, const Creature& a, const Creature& b) {
    switch (option) {
        case CreatureSortOption::threat:
            return a.threatLevel > b.threatLevel;
        case CreatureSortOption::name:
            return codePointLess(a.name, b.name);
        case CreatureSortOption::intelligence:
            return intelligenceRank(a.intelligenceLevel) < intelligenceRank(b.intelligenceLevel);
    }
    return false;
}

CreatureGridView::CreatureGridView(WorldArea& viewModel, QWidget* parent)
    : RecordGridScreen(
          viewModel,
          {QStringLiteral("Search creatures..."), QStringLiteral("New Creature"), QStringLiteral("hare"),
           QStringLiteral("hare.fill"), QStringLiteral("No Creatures Yet"),
           QStringLiteral("Build your bestiary with the creatures and monsters that inhabit your world."),
           QStringLiteral("Create Creature")},
          QStringLiteral("creatureGridView"), parent) {
    sort_ = new QComboBox(browser_);
    sort_->setObjectName(QStringLiteral("sortBy"));
    sort_->setAccessibleName(QStringLiteral("Sort"));
    sort_->setToolTip(QStringLiteral("Sort"));
    // The option travels as item data, so the sort reads a number back and does not parse the menu
    // text.
    for (const auto& [option, text] : kSortTexts) sort_->addItem(QString::fromLatin1(text), int(option));
    // 160 wide, or wider should a larger font need it for the longest order; a column too narrow for
    // it beside the search field puts it on the line below.
    sort_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sort_->setFixedWidth(std::max(160, sort_->sizeHint().width()));
    browser_->addToolbarWidget(sort_);
    filter_ = bindRecordGrid<Creature>(
        viewModel_, browser_,
        {&WorldArea::creatures, WorldArea::Field::creatures, &WorldArea::selectedCreature,
         &WorldArea::setSelectedCreature, WorldArea::Field::selectedCreature,
         [](const Creature& c) {
             return QStringList{c.name, c.species};
         },
         &CreatureCard::content, Theme::SystemColors::brown, 300, 400});
    // The cast is unchecked and relies on bindRecordGrid() putting this model type under the
    // filter.
    auto* rows = static_cast<RecordListModel<Creature>*>(filter_->sourceModel());
    const auto applyOrder = [this, rows] {
        const auto option = CreatureSortOption(sort_->currentData().toInt());
        // Equal creatures keep the list's order also when one of them changes and is placed anew.
        filter_->setOrder([rows, option](int left, int right) {
            const Creature& a = *rows->recordAt(left);
            const Creature& b = *rows->recordAt(right);
            // Threat 8 against 5 is true here at once and 5 against 8 is false below; with 8
            // against 8 neither comes first, so row 2 goes before row 6.
            if (before(option, a, b)) return true;
            return !before(option, b, a) && left < right;
        });
    };
    // Connected after the menu is filled, so filling it starts no sorting; the direct call below
    // sets the first order and needs filter_ to exist.
    connect(sort_, &QComboBox::currentIndexChanged, this, applyOrder);
    applyOrder();
}

RecordCreateSheet* CreatureGridView::openCreateSheet() {
    auto* sheet = new RecordCreateSheet(viewModel_, QStringLiteral("New Creature"), QSize(500, 300), this);
    // The sheet deletes itself on closing, so the returned pointer must not be used after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit* name = sheet->addLineField(QStringLiteral("Name"), QStringLiteral("name"));
    QLineEdit* species = sheet->addLineField(QStringLiteral("Species"), QStringLiteral("species"));
    // The fields are read when the callback runs, not now, and its result tells the sheet whether
    // a creature was made.
    sheet->setCreate([this, name, species] {
        return viewModel_.createCreature(name->text(), species->text()).has_value();
    });
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_CreatureGridView.cpp"
