/*
 * Turns a planet into a card, a read-only page and an entry in a sortable, searchable browser,
 * with a sheet that creates new ones. The browser's constructor hands bind the world area's planet
 * members, the card builder, the comparison and a factory for the page. Which planet is open is
 * held by the world area, not here: "Back" clears that selection and bind's refresh then takes the
 * page down. Empty texts and figures below their threshold leave their line out on both card and
 * page.
 */
#include "Views/SciFi/PlanetGridView.h"

#include <QComboBox>
#include <QLineEdit>

#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Components/RecordText.h"
#include "Views/SciFi/SciFiBrowserBind.h"
#include "Views/SciFi/SciFiFormat.h"

namespace quillory {

namespace S = Theme::SystemColors;

// Adds the optional lines one test at a time. A planet with nothing but a name gets the globe and
// the title in purple, the colour planetColor returns for an empty type, and no badge.
CardContent PlanetCard::content(const Planet& planet) {
    CardContent card;
    const Theme::Color color = planetColor(planet.planetType);
    card.symbol = QStringLiteral("globe.americas.fill");
    card.symbolColor = color;
    card.accent = color;
    card.title = planet.name;
    card.headerWraps = true;  // the name has no line limit
    if (!planet.systemName.isEmpty()) card.subtitle = planet.systemName + QStringLiteral(" System");
    if (!planet.planetType.isEmpty()) card.badge = CardContent::Badge{{}, planet.planetType, color};
    const QFont caption = Theme::TextStyles::caption();
    if (planet.gravity > 0)
        card.addText(gravityText(planet.gravity), caption, 1, QStringLiteral("arrow.down.circle.fill"),
                     S::orange);
    // "Oxygen-nitrogen" gets the green wind symbol and a second label, "Breathable";
    // "Non-breathable" gets the red triangle alone. The planet's own text shows in both cases.
    if (!planet.atmosphere.isEmpty()) {
        const bool breathable = isBreathable(planet.atmosphere);
        card.addLabels(
            {{breathable ? QStringLiteral("wind") : QStringLiteral("exclamationmark.triangle.fill"),
              breathable ? S::green : S::red, planet.atmosphere}},
            caption);
        if (breathable) card.addBadgeLabel(QStringLiteral("Breathable"), S::green);
    }
    // The card writes the short form, "7.9B" for 7,900,000,000, where the page groups the full
    // number. Zero and negative counts add no line.
    if (planet.population >= 1)
        card.addText(formatPopulation(planet.population), caption, 1, QStringLiteral("person.3.fill"),
                     S::purple);
    return card;
}

PlanetDetailView::PlanetDetailView(WorldArea&, Planet planet, std::function<void()> onClose, QWidget* parent)
    : SciFiDetailView(QStringLiteral("planetDetailView"), std::move(onClose), parent),
      planet_(std::move(planet)) {
    // The parameter was moved into planet_ above, so from here on the texts must be read from the
    // member.
    const Planet& p = planet_;
    QList<QWidget*> lines;
    if (!p.systemName.isEmpty()) lines.append(secondaryLine(p.systemName + QStringLiteral(" System")));
    if (!p.planetType.isEmpty()) lines.append(secondaryLine(p.planetType));
    QList<QWidget*> parts{titleBlock(p.name, lines)};
    QList<QPair<QString, QString>> physical;
    if (p.gravity > 0) physical.append({QStringLiteral("Gravity:"), gravityText(p.gravity)});
    if (!p.atmosphere.isEmpty()) physical.append({QStringLiteral("Atmosphere:"), p.atmosphere});
    if (!p.temperatureRange.isEmpty())
        physical.append({QStringLiteral("Temperature Range:"), p.temperatureRange});
    // Added without a test, so a planet with none of the three figures still shows the box, with
    // no rows in it.
    parts.append(new PageBox(QStringLiteral("Physical Characteristics"), valueRows(physical)));
    // The dominant species is told only inside this box, so a planet with a species but a
    // population of 0 shows neither.
    if (p.population >= 1) {
        QList<QPair<QString, QString>> demographics{
            {QStringLiteral("Population:"), groupedNumber(p.population)}};
        if (!p.dominantSpecies.isEmpty())
            demographics.append({QStringLiteral("Dominant Species:"), p.dominantSpecies});
        parts.append(new PageBox(QStringLiteral("Demographics"), valueRows(demographics)));
    }
    if (!p.description.isEmpty()) parts.append(new PageBox(QStringLiteral("Description"), p.description));
    if (!p.resources.isEmpty())
        parts.append(new PageBox(QStringLiteral("Resources"), bulletRows(p.resources)));
    if (!p.governmentType.isEmpty())
        parts.append(new PageBox(QStringLiteral("Government Type"), p.governmentType));
    if (!p.notableLocations.isEmpty())
        parts.append(new PageBox(QStringLiteral("Notable Locations"), bulletRows(p.notableLocations)));
    setParts(parts);
}

// The titles stand in the order of SortOption, because the constructor casts the control's index
// straight to it: index 2 is "Population" and SortOption::population. Reorder one and the other
// must follow.
QStringList PlanetGridView::sortTitles() {
    return {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Population")};
}

// A strict comparison, as sorting needs: for equal values it is false both ways, which leaves ties
// to the stable sort. Populations run downwards, so 5,000 comes before 300, while the two texts
// run upwards.
bool PlanetGridView::before(SortOption option, const Planet& a, const Planet& b) {
    switch (option) {
        case SortOption::name:
            return codePointLess(a.name, b.name);
        case SortOption::planetType:
            return codePointLess(a.planetType, b.planetType);
        case SortOption::population:
            return a.population > b.population;
    }
    // Reached only by an index outside the enum, for which no planet comes before another.
    return false;
}

// The choices of the create sheet. Apart from "Other", each matches a row of planetColor's table
// once lower-cased; a type added here without a row there is drawn in purple, as "Other" is.
QStringList PlanetGridView::planetTypes() {
    return {QStringLiteral("Terrestrial"), QStringLiteral("Gas Giant"), QStringLiteral("Ice Giant"),
            QStringLiteral("Desert"),      QStringLiteral("Ocean"),     QStringLiteral("Volcanic"),
            QStringLiteral("Ice"),         QStringLiteral("Forest"),    QStringLiteral("Artificial"),
            QStringLiteral("Other")};
}

PlanetGridView::PlanetGridView(WorldArea& viewModel, QWidget* parent)
    : SciFiBrowser(
          viewModel,
          {QStringLiteral("Search planets..."), QStringLiteral("New Planet"), QStringLiteral("globe"),
           QStringLiteral("globe.americas.fill"), QStringLiteral("No Planets Yet"),
           QStringLiteral("Create your first planet to build the worlds of your sci-fi universe."),
           QStringLiteral("Create Planet")},
          sortTitles(), 300, parent) {
    setObjectName(QStringLiteral("planetGridView"));
    // The kind's members are given by position: the list and its field, the getter, setter and
    // field of the selection, then the searched texts, the card builder, the colour and the two
    // sizes.
    bind<Planet>(
        {&WorldArea::planets, WorldArea::Field::planets, &WorldArea::selectedPlanet,
         &WorldArea::setSelectedPlanet, WorldArea::Field::selectedPlanet,
         [](const Planet& p) {
             return QStringList{p.name, p.systemName, p.planetType, p.atmosphere};
         },
         &PlanetCard::content, S::purple, 300, 400},
        [](int index, const Planet& a, const Planet& b) { return before(SortOption(index), a, b); },
        [this](const Planet& p) -> QWidget* {
            // The page gets its own copy of the planet. Its callback does not touch the page; it
            // only clears the selection, and the change of selectedPlanet makes bind remove the
            // page.
            return new PlanetDetailView(viewModel_, p,
                                        [this] { viewModel_.setSelectedPlanet(std::nullopt); });
        });
    connect(browser(), &RecordBrowser::createRequested, this, &PlanetGridView::openCreateSheet);
}

// The sheet deletes itself on closing, so the returned pointer is good only while it is open.
RecordCreateSheet* PlanetGridView::openCreateSheet() {
    auto* sheet = new RecordCreateSheet(viewModel_, QStringLiteral("New Planet"), QSize(500, 400), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit* name = sheet->addLineField(QStringLiteral("Name"), QStringLiteral("name"));
    QLineEdit* system = sheet->addLineField(QStringLiteral("System Name"), QStringLiteral("systemName"));
    QComboBox* type = sheet->addChoiceField(QStringLiteral("Planet Type"), QStringLiteral("planetType"),
                                            planetTypes(), QStringLiteral("Terrestrial"));
    // The fields are read when the callback runs, so it sees what was typed by then. createPlanet
    // takes the type before the system name, unlike the order on the sheet; all three are strings,
    // so a swap would still compile. The result is true only if a planet came back.
    sheet->setCreate([this, name, system, type] {
        return viewModel_.createPlanet(name->text(), type->currentText(), system->text()).has_value();
    });
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_PlanetGridView.cpp"
