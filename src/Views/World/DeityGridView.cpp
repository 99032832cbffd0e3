/*
 * Turns a deity into the content of a card and sets up the screen that lists, searches and creates
 * deities. The constructor gives `bindRecordGrid` the `WorldArea` members to work with, the texts
 * to search and the card builder, and keeps the result in `filter_`. The create sheet works on the
 * same view model: its callback only asks for a new deity and reports whether one came back, and
 * no card is added by hand.
 */
#include "Views/World/DeityGridView.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/RecordGrid.h"
#include "Views/Components/RecordSheets.h"

namespace quillory {

CardContent DeityCard::content(const Deity& deity) {
    CardContent card;
    card.symbol = QStringLiteral("crown.fill");
    card.symbolColor = Theme::SystemColors::yellow;
    card.title = deity.name;
    card.headerWraps = true;  // the name has no line limit
    card.subtitle = deity.title;
    card.addLabels({{QStringLiteral("sparkles"), std::nullopt, deity.domain},
                    {QStringLiteral("scale.3d"), std::nullopt, deity.alignment}},
                   Theme::TextStyles::caption());
    card.addText(deity.description, Theme::TextStyles::body(), 2);
    return card;
}

DeityGridView::DeityGridView(WorldArea& viewModel, QWidget* parent)
    : RecordGridScreen(
          viewModel,
          {QStringLiteral("Search deities..."), QStringLiteral("New Deity"), QStringLiteral("crown"),
           QStringLiteral("crown.fill"), QStringLiteral("No Deities Yet"),
           QStringLiteral("Create gods and goddesses to populate your pantheon."),
           QStringLiteral("Create Deity")},
          QStringLiteral("deityGridView"), parent) {
    filter_ =
        bindRecordGrid<Deity>(viewModel_, browser_,
                              {&WorldArea::deities, WorldArea::Field::deities, &WorldArea::selectedDeity,
                               &WorldArea::setSelectedDeity, WorldArea::Field::selectedDeity,
                               [](const Deity& d) {
                                   // Alignment and description appear on the card but are not
                                   // searched, so a word found only there does not match.
                                   return QStringList{d.name, d.title, d.domain};
                               },
                               &DeityCard::content, Theme::SystemColors::yellow, 280, 350});
}

RecordCreateSheet* DeityGridView::openCreateSheet() {
    auto* sheet = new RecordCreateSheet(viewModel_, QStringLiteral("New Deity"), QSize(500, 300), this);
    // Closing the sheet destroys it, so a caller must not use the returned pointer after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit* name = sheet->addLineField(QStringLiteral("Name"), QStringLiteral("name"));
    QLineEdit* title =
        sheet->addLineField(QStringLiteral("Title (e.g., God of War)"), QStringLiteral("title"));
    // The fields are read when the callback runs, not while the sheet is being set up; false means
    // `createDeity` returned no value.
    sheet->setCreate(
        [this, name, title] { return viewModel_.createDeity(name->text(), title->text()).has_value(); });
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_DeityGridView.cpp"
