/*
 * Shows a world's technologies as a searchable, sortable grid of cards, with a read-only page for
 * the chosen one and a sheet for making new ones. The grid's constructor hands its base WorldArea
 * members and callbacks through bind; these supply the searched texts, the cards, the sort order
 * and the page. The choice is held in the view model, not here: closing the page clears the
 * selected technology there. Sort titles and SortOption values share one order and must change
 * together.
 */
#include "Views/SciFi/TechnologyGridView.h"

#include <QComboBox>
#include <QLineEdit>

#include "Views/Components/RecordPage.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Components/RecordText.h"
#include "Views/SciFi/SciFiBrowserBind.h"
#include "Views/SciFi/SciFiFormat.h"

namespace quillory {

namespace S = Theme::SystemColors;

// Builds plain card data and touches no widget or view model, so bind can take it as a bare
// function. Only the category is tested for text here; description and availability go to addText
// as they are.
CardContent TechnologyCard::content(const Technology& technology) {
    CardContent card;
    card.symbol = QStringLiteral("cpu");
    card.symbolColor = S::blue;
    card.title = technology.name;
    card.headerWraps = true;  // the name has no line limit
    if (!technology.category.isEmpty()) card.badge = CardContent::Badge{{}, technology.category, S::blue};
    card.accent = S::blue;
    // litLevelDots decides how many of the ten dots are lit, while the label prints the stored
    // level unchanged: a techLevel of 7 reads "7/10".
    card.addDots(QStringLiteral("Tech Level:"), 10, litLevelDots(technology.techLevel), S::blue,
                 QStringLiteral("%1/10").arg(technology.techLevel), Theme::TextStyles::caption());
    card.addText(technology.description, Theme::TextStyles::body(), 3);
    card.addText(technology.availability, Theme::TextStyles::caption(), 1, QStringLiteral("globe"), S::green);
    return card;
}

TechnologyDetailView::TechnologyDetailView(WorldArea&, Technology technology, std::function<void()> onClose,
                                           QWidget* parent)
    : SciFiDetailView(QStringLiteral("technologyDetailView"), std::move(onClose), parent),
      technology_(std::move(technology)) {
    // The parameter was moved into technology_ above, so the page has to read the member.
    const Technology& t = technology_;
    QList<QWidget*> lines;
    if (!t.category.isEmpty()) lines.append(secondaryLine(QStringLiteral("Category: %1").arg(t.category)));
    // This line is added for any level, 0 included. Level 7 with availability "Rare" gives "Tech
    // Level: 7/10 • Rare"; without availability the bullet goes too.
    QString level = QStringLiteral("Tech Level: %1/10").arg(t.techLevel);
    if (!t.availability.isEmpty()) level += QStringLiteral(" • ") + t.availability;
    QWidget* levelLine = secondaryLine(level);
    levelLine->setObjectName(QStringLiteral("techLevelLine"));
    lines.append(levelLine);
    QList<QWidget*> parts{titleBlock(t.name, lines)};
    // Pairs each title with a pointer to its text, so one loop can skip the empty ones without
    // copying. The order here is the order of the boxes.
    const std::pair<const char*, const QString*> boxes[] = {
        {"Description", &t.description},    {"Scientific Principle", &t.scientificPrinciple},
        {"Limitations", &t.limitations},    {"Energy Requirements", &t.energyRequirements},
        {"Side Effects", &t.sideEffects},   {"Inventor", &t.inventor},
        {"Year Invented", &t.yearInvented},
    };
    for (const auto& [title, text] : boxes)
        if (!text->isEmpty()) parts.append(new PageBox(QString::fromLatin1(title), *text));
    setParts(parts);
}

QStringList TechnologyGridView::sortTitles() {
    return {QStringLiteral("Name"), QStringLiteral("Tech Level"), QStringLiteral("Category")};
}

// A strict order, as sorting needs: equal values give false both ways round. The level compares
// with > so that 9 comes before 4.
bool TechnologyGridView::before(SortOption option, const Technology& a, const Technology& b) {
    switch (option) {
        case SortOption::name:
            return codePointLess(a.name, b.name);
        case SortOption::techLevel:
            return a.techLevel > b.techLevel;
        case SortOption::category:
            return codePointLess(a.category, b.category);
    }
    // Reached only by a value outside the enum, which a cast from an index could give; all
    // technologies then count as equal.
    return false;
}

QStringList TechnologyGridView::categories() {
    return {QStringLiteral("Weapons"), QStringLiteral("Transportation"), QStringLiteral("Communication"),
            QStringLiteral("Medical"), QStringLiteral("Energy"),         QStringLiteral("Computing"),
            QStringLiteral("Other")};
}

TechnologyGridView::TechnologyGridView(WorldArea& viewModel, QWidget* parent)
    : SciFiBrowser(
          viewModel,
          {QStringLiteral("Search technologies..."), QStringLiteral("New Technology"), QStringLiteral("cpu"),
           QStringLiteral("cpu.fill"), QStringLiteral("No Technologies Yet"),
           QStringLiteral("Create your first technology to define the scientific innovations in your "
                          "sci-fi world."),
           QStringLiteral("Create Technology")},
          sortTitles(), 250, parent) {
    setObjectName(QStringLiteral("technologyGridView"));
    // SortOption(index) is a plain cast of the position in sortTitles(): 0 is name, 1 techLevel, 2
    // category. A title moved without its enum value would sort by the wrong field.
    bind<Technology>(
        {&WorldArea::technologies, WorldArea::Field::technologies, &WorldArea::selectedTechnology,
         &WorldArea::setSelectedTechnology, WorldArea::Field::selectedTechnology,
         [](const Technology& t) {
             return QStringList{t.name, t.category, t.description};
         },
         &TechnologyCard::content, S::blue, 300, 400},
        [](int index, const Technology& a, const Technology& b) { return before(SortOption(index), a, b); },
        [this](const Technology& t) -> QWidget* {
            return new TechnologyDetailView(viewModel_, t,
                                            [this] { viewModel_.setSelectedTechnology(std::nullopt); });
        });
    connect(browser(), &RecordBrowser::createRequested, this, &TechnologyGridView::openCreateSheet);
}

RecordCreateSheet* TechnologyGridView::openCreateSheet() {
    auto* sheet = new RecordCreateSheet(viewModel_, QStringLiteral("New Technology"), QSize(500, 400), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit* name = sheet->addLineField(QStringLiteral("Name"), QStringLiteral("name"));
    QComboBox* category = sheet->addChoiceField(QStringLiteral("Category"), QStringLiteral("category"),
                                                categories(), QString());
    // The result tells the sheet whether the view model made a technology. The captured fields
    // belong to the sheet, so they live as long as this callback is of use.
    sheet->setCreate([this, name, category] {
        // No choice made is the empty category.
        const QString chosen = category->currentIndex() < 0 ? QString() : category->currentText();
        return viewModel_.createTechnology(name->text(), chosen).has_value();
    });
    // open() returns at once, so the caller gets a live sheet; after closing, the sheet deletes
    // itself and the pointer must not be used.
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_TechnologyGridView.cpp"
