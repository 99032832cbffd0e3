/*
 * Supplies the factions browser: the content of each card, the texts a search looks through, and
 * the sheet that creates a faction. The constructor ties the grid to the faction members of
 * `WorldArea` and stores the outcome in `filter_`. Creating goes through the same view model, with
 * the name and the chosen type passed as plain text.
 */
#include "Views/World/FactionGridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/RecordGrid.h"
#include "Views/Components/RecordSheets.h"

namespace quillory {

CardContent FactionCard::content(const Faction& faction) {
    CardContent card;
    card.symbol = QStringLiteral("shield.fill");
    card.symbolColor = Theme::SystemColors::blue;
    card.title = faction.name;
    card.headerWraps = true;  // the name has no line limit
    card.subtitle = faction.factionType;
    card.addText(faction.description, Theme::TextStyles::body(), 2);
    // The ratings are printed as stored, without limiting them to a range: a 12 shows as "Mil:
    // 12", although the bar on the faction's page can fill only ten segments.
    card.addLabels({{QStringLiteral("shield.lefthalf.filled"), std::nullopt,
                     QStringLiteral("Mil: %1").arg(faction.militaryStrength)},
                    {QStringLiteral("dollarsign.circle"), std::nullopt,
                     QStringLiteral("Wealth: %1").arg(faction.wealthLevel)}},
                   Theme::TextStyles::caption());
    return card;
}

FactionGridView::FactionGridView(WorldArea& viewModel, QWidget* parent)
    : RecordGridScreen(
          viewModel,
          {QStringLiteral("Search factions..."), QStringLiteral("New Faction"), QStringLiteral("shield"),
           QStringLiteral("shield.fill"), QStringLiteral("No Factions Yet"),
           QStringLiteral("Create kingdoms, guilds, and organizations that shape your world's politics."),
           QStringLiteral("Create Faction")},
          QStringLiteral("factionGridView"), parent) {
    filter_ = bindRecordGrid<Faction>(
        viewModel_, browser_,
        {&WorldArea::factions, WorldArea::Field::factions, &WorldArea::selectedFaction,
         &WorldArea::setSelectedFaction, WorldArea::Field::selectedFaction,
         [](const Faction& f) {
             // The description is on the card but is not searched.
             return QStringList{f.name, f.factionType};
         },
         &FactionCard::content, Theme::SystemColors::blue, 300, 400});
}

RecordCreateSheet* FactionGridView::openCreateSheet() {
    auto* sheet = new RecordCreateSheet(viewModel_, QStringLiteral("New Faction"), QSize(500, 350), this);
    // The sheet deletes itself on closing, so the returned pointer is valid only until then.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit* name = sheet->addLineField(QStringLiteral("Name"), QStringLiteral("name"));
    QStringList types;
    for (Faction::FactionTypeEnum each : allCases<Faction::FactionTypeEnum>()) types.append(toRaw(each));
    // The starting choice is written out here, apart from the enum, so it has to be kept equal to
    // one of the raw texts in `types`.
    QComboBox* type = sheet->addChoiceField(QStringLiteral("Type"), QStringLiteral("type"), types,
                                            QStringLiteral("Kingdom"));
    // Name and type are read when the callback runs, so it gets what the user last entered. It
    // returns false when `createFaction` gives back no value.
    sheet->setCreate([this, name, type] {
        return viewModel_.createFaction(name->text(), type->currentText()).has_value();
    });
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_FactionGridView.cpp"
