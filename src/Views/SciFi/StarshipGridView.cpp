/*
 * Presents starships as cards, as a read-only page and in a browser that searches, sorts and
 * creates them. The constructor passes bind the starship members of the world area along with the
 * functions defined here, and bind drives them from then on: the card builder for the grid, the
 * comparison for the chosen order, the factory when a ship is selected. The create sheet works
 * apart from that path and hands its fields to the world area.
 */
#include "Views/SciFi/StarshipGridView.h"

#include <QComboBox>
#include <QLineEdit>

#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Components/RecordText.h"
#include "Views/SciFi/SciFiBrowserBind.h"

namespace quillory {

namespace S = Theme::SystemColors;

// Cyan is fixed for symbol and accent, as no field of a ship chooses a colour. Class, speed and
// location are handed over without a test for emptiness, and the crew label is made for 0 as well:
// "Crew: 0".
CardContent StarshipCard::content(const Starship& starship) {
    CardContent card;
    card.symbol = QStringLiteral("airplane");
    card.symbolColor = S::cyan;
    card.title = starship.name;
    card.headerWraps = true;  // the name has no line limit
    card.subtitle = starship.designation;
    // Without faster-than-light drive the badge stays unset.
    if (starship.ftlCapable)
        card.badge = CardContent::Badge{QStringLiteral("bolt.fill"), QStringLiteral("FTL"), S::cyan};
    card.accent = S::cyan;
    const QFont caption = Theme::TextStyles::caption();
    card.addText(starship.shipClass, caption, 1, QStringLiteral("star.fill"), S::cyan);
    card.addLabels(
        {{QStringLiteral("person.2.fill"), S::orange, QStringLiteral("Crew: %1").arg(starship.crewCapacity)},
         {QStringLiteral("speedometer"), S::green, starship.maxSpeed}},
        caption);
    // Acts on whichever block was added last, so it has to stay directly after addLabels; moved
    // below the next call, it could mark the location instead.
    card.blocks.last().dividers = true;
    card.addText(starship.currentLocation, caption, 1, QStringLiteral("location.fill"), S::purple);
    return card;
}

StarshipDetailView::StarshipDetailView(WorldArea&, Starship starship, std::function<void()> onClose,
                                       QWidget* parent)
    : SciFiDetailView(QStringLiteral("starshipDetailView"), std::move(onClose), parent),
      starship_(std::move(starship)) {
    // The constructor's parameter has been moved from by now; the member holds the ship.
    const Starship& s = starship_;
    QList<QWidget*> lines;
    if (!s.designation.isEmpty())
        lines.append(secondaryLine(QStringLiteral("Designation: %1").arg(s.designation)));
    // Joins up to two pieces with a space: a capable "Scout" reads "Scout Class • FTL Capable", a
    // capable ship without a class "• FTL Capable". With neither piece the line is left out, so
    // the title block has no blank row.
    QStringList classLine;
    if (!s.shipClass.isEmpty()) classLine.append(QStringLiteral("%1 Class").arg(s.shipClass));
    if (s.ftlCapable) classLine.append(QStringLiteral("• FTL Capable"));
    if (!classLine.isEmpty()) {
        QWidget* line = secondaryLine(classLine.join(u' '));
        line->setObjectName(QStringLiteral("classLine"));
        lines.append(line);
    }
    QList<QWidget*> parts{titleBlock(s.name, lines)};
    QList<QPair<QString, QString>> shipFigures;
    // A crew of 0 counts as not given here and gets no row, though the card still writes it.
    if (s.crewCapacity > 0)
        shipFigures.append({QStringLiteral("Crew Capacity:"), QString::number(s.crewCapacity)});
    if (!s.maxSpeed.isEmpty()) shipFigures.append({QStringLiteral("Max Speed:"), s.maxSpeed});
    if (!s.currentLocation.isEmpty())
        shipFigures.append({QStringLiteral("Current Location:"), s.currentLocation});
    // Stands on the page even when none of the three rows applies; the boxes after it each need a
    // filled field.
    parts.append(new PageBox(QStringLiteral("Specifications"), valueRows(shipFigures)));
    if (!s.description.isEmpty()) parts.append(new PageBox(QStringLiteral("Description"), s.description));
    if (!s.armament.isEmpty()) parts.append(new PageBox(QStringLiteral("Armament"), bulletRows(s.armament)));
    if (!s.affiliation.isEmpty()) parts.append(new PageBox(QStringLiteral("Affiliation"), s.affiliation));
    if (!s.status.isEmpty()) parts.append(new PageBox(QStringLiteral("Status"), s.status));
    setParts(parts);
}

// The position of a title is the number of its SortOption, which the constructor's comparison
// relies on: index 1 is "Class" and SortOption::shipClass.
QStringList StarshipGridView::sortTitles() {
    return {QStringLiteral("Name"), QStringLiteral("Class"), QStringLiteral("Crew Capacity")};
}

// Crews run from largest to smallest, so 400 comes before 12; name and class run upwards. Equal
// values give false both ways, as a sort comparison must.
bool StarshipGridView::before(SortOption option, const Starship& a, const Starship& b) {
    switch (option) {
        case SortOption::name:
            return codePointLess(a.name, b.name);
        case SortOption::shipClass:
            return codePointLess(a.shipClass, b.shipClass);
        case SortOption::crewCapacity:
            return a.crewCapacity > b.crewCapacity;
    }
    // Only an index outside the enum gets here; it leaves the ships in no particular order among
    // themselves.
    return false;
}

// Choices for the create sheet only. The class is kept as text, so the card, the page and the
// search use it as written and need no change when an entry is added.
QStringList StarshipGridView::shipClasses() {
    return {QStringLiteral("Cruiser"),    QStringLiteral("Destroyer"),   QStringLiteral("Frigate"),
            QStringLiteral("Battleship"), QStringLiteral("Carrier"),     QStringLiteral("Transport"),
            QStringLiteral("Scout"),      QStringLiteral("Dreadnought"), QStringLiteral("Other")};
}

StarshipGridView::StarshipGridView(WorldArea& viewModel, QWidget* parent)
    : SciFiBrowser(
          viewModel,
          {QStringLiteral("Search starships..."), QStringLiteral("New Starship"), QStringLiteral("airplane"),
           QStringLiteral("airplane.departure"), QStringLiteral("No Starships Yet"),
           QStringLiteral("Create your first starship to populate the space lanes of your sci-fi universe."),
           QStringLiteral("Create Starship")},
          sortTitles(), 300, parent) {
    setObjectName(QStringLiteral("starshipGridView"));
    // The braces fill the kind by position, so the selection's getter, setter and field must all
    // be the starship ones: the page opens by that getter and is refreshed by that field.
    bind<Starship>(
        {&WorldArea::starships, WorldArea::Field::starships, &WorldArea::selectedStarship,
         &WorldArea::setSelectedStarship, WorldArea::Field::selectedStarship,
         [](const Starship& s) {
             // The texts the search looks through; description, armament, affiliation and status
             // are not among them.
             return QStringList{s.name, s.designation, s.shipClass, s.currentLocation};
         },
         &StarshipCard::content, S::cyan, 300, 400},
        [](int index, const Starship& a, const Starship& b) { return before(SortOption(index), a, b); },
        [this](const Starship& s) -> QWidget* {
            // Called by bind when another ship is selected. The page keeps a copy of the ship, and
            // its "Back" just clears the selection, which leads bind to take the page away.
            return new StarshipDetailView(viewModel_, s,
                                          [this] { viewModel_.setSelectedStarship(std::nullopt); });
        });
    connect(browser(), &RecordBrowser::createRequested, this, &StarshipGridView::openCreateSheet);
}

// Returns at once with the sheet open. As it is deleted on closing, a caller must not keep the
// pointer beyond that.
RecordCreateSheet* StarshipGridView::openCreateSheet() {
    auto* sheet = new RecordCreateSheet(viewModel_, QStringLiteral("New Starship"), QSize(500, 400), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit* name = sheet->addLineField(QStringLiteral("Name"), QStringLiteral("name"));
    QLineEdit* designation =
        sheet->addLineField(QStringLiteral("Designation (e.g., NCC-1701)"), QStringLiteral("designation"));
    QComboBox* shipClass = sheet->addChoiceField(QStringLiteral("Ship Class"), QStringLiteral("shipClass"),
                                                 shipClasses(), QString());
    sheet->setCreate([this, name, designation, shipClass] {
        // An index below 0 means that nothing is chosen; the ship is then created with an empty
        // class, which the page leaves out of its class line.
        const QString chosen = shipClass->currentIndex() < 0 ? QString() : shipClass->currentText();
        // The class goes before the designation here, though the sheet asks for them the other way
        // round. An empty result from createStarship is passed on as false.
        return viewModel_.createStarship(name->text(), chosen, designation->text()).has_value();
    });
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_StarshipGridView.cpp"
