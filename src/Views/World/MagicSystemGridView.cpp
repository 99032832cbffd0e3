/*
 * Provides the cards, the search texts and the create sheet for the magic systems browser. The
 * constructor passes the matching `WorldArea` members and the card builder to `bindRecordGrid`,
 * whose result is held in `filter_`. A new system starts with just a name and a description; the
 * sheet asks the view model to create it and does not touch the grid.
 */
#include "Views/World/MagicSystemGridView.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/RecordGrid.h"
#include "Views/Components/RecordSheets.h"

namespace quillory {

CardContent MagicSystemCard::content(const MagicSystem& system) {
    CardContent card;
    card.symbol = QStringLiteral("sparkles");
    card.symbolColor = Theme::SystemColors::purple;
    card.title = system.name;
    card.headerWraps = true;  // the name has no line limit
    // Source and cost are tested first because each gets a prefix, which would otherwise stand
    // alone on the card as "Source: " or "Cost: ". The description has no prefix and is passed on
    // as it is.
    if (!system.source.isEmpty())
        card.addText(QStringLiteral("Source: ") + system.source, Theme::TextStyles::caption(), 2);
    card.addText(system.description, Theme::TextStyles::body(), 3);
    if (!system.cost.isEmpty())
        card.addText(QStringLiteral("Cost: ") + system.cost, Theme::TextStyles::caption(), 0,
                     QStringLiteral("bolt.fill"), Theme::SystemColors::orange);
    return card;
}

MagicSystemGridView::MagicSystemGridView(WorldArea& viewModel, QWidget* parent)
    : RecordGridScreen(
          viewModel,
          {QStringLiteral("Search magic systems..."), QStringLiteral("New Magic System"),
           QStringLiteral("sparkles"), QStringLiteral("wand.and.stars"),
           QStringLiteral("No Magic Systems Yet"),
           QStringLiteral(
               "Create your first magic system to define the rules and limitations of magic in your "
               "world."),
           QStringLiteral("Create Magic System")},
          QStringLiteral("magicSystemGridView"), parent) {
    filter_ = bindRecordGrid<MagicSystem>(
        viewModel_, browser_,
        {&WorldArea::magicSystems, WorldArea::Field::magicSystems, &WorldArea::selectedMagicSystem,
         &WorldArea::setSelectedMagicSystem, WorldArea::Field::selectedMagicSystem,
         [](const MagicSystem& s) {
             // Description and cost are left out, so a word that occurs only in them does not
             // match.
             return QStringList{s.name, s.source};
         },
         &MagicSystemCard::content, Theme::SystemColors::purple, 300, 400});
}

RecordCreateSheet* MagicSystemGridView::openCreateSheet() {
    auto* sheet =
        new RecordCreateSheet(viewModel_, QStringLiteral("New Magic System"), QSize(500, 400), this);
    // The sheet is destroyed when it closes; the returned pointer must not be kept beyond that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit* name = sheet->addLineField(QStringLiteral("Name"), QStringLiteral("name"));
    QPlainTextEdit* description =
        sheet->addTextField(QStringLiteral("Description"), QStringLiteral("description"), 3, 6);
    // Captures the field pointers and reads them at the time of the call. The description is taken
    // as plain text, and the result is true only if `createMagicSystem` returned a value.
    sheet->setCreate([this, name, description] {
        return viewModel_.createMagicSystem(name->text(), description->toPlainText()).has_value();
    });
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_MagicSystemGridView.cpp"
