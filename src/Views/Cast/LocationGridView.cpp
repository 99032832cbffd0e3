/*
 * Builds the locations gallery: a toolbar over a stack that holds the card grid and, while needed,
 * a map and one dossier. The view model owns the selection: cards, pins and the dossier's close
 * request only write the selected id, and a field watch then runs refresh(). refreshContent()
 * picks the page from that id first and the view mode second, so a selected location covers grid
 * and map alike. map_ and dossier_ are null while their page does not exist, and the code tests
 * them for that. An open dossier must store its edits before another page takes its place.
 */
#include "Views/Cast/LocationGridView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Services/AI/AIConfiguration.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/FieldWatch.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/Settled.h"
#include "Views/Cast/LocationCard.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/AIGenerateSheet.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/GalleryToolbar.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Serves both as the text handed to the toolbar's actions and as the name a new record gets, so a
// change here alters both.
const QString kNewName = QStringLiteral("New Location");

}  // namespace

LocationGridView::LocationGridView(CastArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("locationGridView"));
    fillBackground(this, Theme::Colors::paper);

    // The toolbar comes first because refreshRows() reads search_ and setViewMode() uses sort_ and
    // the two segments, which buildToolbar() sets.
    QVBoxLayout* layout = galleryColumn(this, buildToolbar());

    content_ = new QStackedWidget(this);
    grid_ = new CardGrid(content_);
    grid_->setObjectName(QStringLiteral("locationGrid"));
    grid_->setCardWidths(220, 250);
    grid_->setSpacing(32);
    rows_ = new LocationRowModel(this);
    card_ = new LocationCard(*rows_, PortraitCache::shared(), this);
    grid_->setDelegate(LocationRowModel::cardKind, card_);
    grid_->setModel(rows_);
    grid_->setEmptyState(buildEmptyState());
    // A search without hits shows an empty grid; the empty state is for a book without locations.
    grid_->setEmptyStateWhen([this] { return viewModel_.locations().isEmpty(); });
    grid_->view()->setAccessibleName(QStringLiteral("Locations"));
    content_->addWidget(grid_);
    layout->addWidget(content_, 1);

    // Opening a card only writes the selection; the dossier follows from the watch below. An index
    // without a location is ignored.
    const auto open = [this](const QModelIndex& index) {
        if (const Location* l = rows_->locationAt(index)) viewModel_.setSelectedLocationId(l->id);
    };
    connect(grid_, &CardGrid::cardActivated, this, open);
    // A picture that arrives after its card was painted needs a repaint only, not new rows. With
    // the viewport as receiver, the connection ends when the viewport does.
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, grid_->view()->viewport(),
            qOverload<>(&QWidget::update));

    using F = CastArea::Field;
    // Both fields lead to the full refresh, since a changed list can alter the rows as well as the
    // record the selected id stands for.
    new FieldWatch(
        viewModel_, {F::locations, F::selectedLocationId}, [this] { refresh(); }, this);
    // The sidebar's locations entry: back to the grid with nothing open; search and order stay.
    auto token = std::make_shared<QUuid>(viewModel_.locationsResetToken());
    new FieldWatch(
        viewModel_, {F::locationsResetToken},
        [this, token] {
            // The last token seen lives in shared storage, so copies of this callback compare and
            // update one value. A notification with the same token leaves mode and selection
            // alone.
            if (viewModel_.locationsResetToken() == *token) return;
            *token = viewModel_.locationsResetToken();
            setViewMode(LocationViewMode::grid);
            // setViewMode() drops the selection only on the way to the map, so the return to the
            // grid has to do it here.
            if (viewModel_.selectedLocationId()) viewModel_.setSelectedLocationId(std::nullopt);
        },
        this);
    refresh();
}

// goingAway() has to come before storeEdits(). The result is dropped because no form remains to
// show a failure; storeOnLeaving() is the call that can still keep the user here.
LocationGridView::~LocationGridView() {
    if (!dossier_) return;
    dossier_->goingAway();
    dossier_->storeEdits();
}

// True also when no dossier is open. refreshContent() uses the same answer to decide whether the
// current dossier may be replaced.
bool LocationGridView::storeOnLeaving() {
    if (!dossier_ || dossier_->storeEdits()) return true;
    if (dossier_->editView()) dossier_->editView()->showError(storeFailureText(viewModel_.error()));
    return false;
}

QWidget* LocationGridView::buildToolbar() {
    const GalleryToolbar t =
        buildGalleryToolbar(this, QStringLiteral("Search locations…"), QStringLiteral("Search locations"));
    search_ = t.search;
    generating_ = t.generating;
    // Typing refilters the rows alone; the page shown and an open dossier stay as they are.
    connect(search_, &QLineEdit::textChanged, this, [this] { refreshRows(); });
    QWidget* toolbar = t.bar;
    QHBoxLayout* row = t.row;

    // The view picker: two segments, one chosen.
    auto* picker = new Decor::SegmentedControl(toolbar);
    picker->setObjectName(QStringLiteral("viewMode"));
    picker->setAccessibleName(QStringLiteral("View"));
    picker->setFixedWidth(200);
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    gridMode_ = picker->addSegment(toRaw(LocationViewMode::grid), QStringLiteral("gridMode"),
                                   QStringLiteral("square.grid.2x2"));
    mapMode_ =
        picker->addSegment(toRaw(LocationViewMode::map), QStringLiteral("mapMode"), QStringLiteral("map"));
    for (QPushButton* segment : {gridMode_, mapMode_}) segment->setFont(Theme::systemFont(12));
    // Chosen before the signal is connected: setViewMode() uses sort_, which is still null at this
    // point.
    picker->setCurrent(0);
    // The index follows the order of the addSegment() calls above: 0 is the grid, 1 the map.
    connect(picker, &Decor::SegmentedControl::chosen, this,
            [this](int index) { setViewMode(index == 0 ? LocationViewMode::grid : LocationViewMode::map); });
    row->addWidget(picker);

    // The menu holds the address of sortBy_, and refreshRows() reads that member each time it
    // runs, so the callback needs no argument.
    sort_ = addGallerySortMenu(t, &sortBy_, [this] { refreshRows(); });

    const GalleryActions actions = addGalleryActions(t, kNewName, QStringLiteral("newLocation"),
                                                     QStringLiteral("Generate a location with AI"));
    connect(actions.create, &QPushButton::clicked, this, &LocationGridView::createLocation);
    connect(actions.generate, &QPushButton::clicked, this, &LocationGridView::showAIPrompt);
    return toolbar;
}

QWidget* LocationGridView::buildEmptyState() {
    auto* empty = new EmptyState(20);
    empty->setObjectName(QStringLiteral("emptyState"));
    empty->setContentsMargins(32, 32, 32, 32);
    empty->addSymbol(QStringLiteral("map.slash"), 56, {Theme::Colors::sepia, 0.25});
    empty->addText(QStringLiteral("No Locations Yet"), Theme::Typography::sectionTitle(),
                   {Theme::Colors::sepia, 0.7}, QStringLiteral("emptyTitle"));
    empty->addText(QStringLiteral("Create your first location to start building your world."),
                   Theme::Typography::body(), {Theme::Colors::text(Theme::Colors::inkDust)},
                   QStringLiteral("emptyText"));
    QPushButton* create = empty->addButton(QStringLiteral("Create Location"), QMargins(8, 16, 8, 16), 0,
                                           QStringLiteral("createLocation"));
    create->setIcon(Icons::tinted(QStringLiteral("plus.circle.fill"), prominentLabel(Theme::Colors::gold)));
    connect(create, &QPushButton::clicked, this, &LocationGridView::createLocation);
    return empty;
}

QString LocationGridView::searchText() const {
    return search_->text();
}

// Also correct when the mode stays the same: the segment, the order menu and the page are simply
// set again. The order menu is hidden in map mode, where the listing's order has no use.
void LocationGridView::setViewMode(LocationViewMode mode) {
    // Taken before viewMode_ is overwritten, because only a real change of mode may close an open
    // dossier.
    const bool changed = mode != viewMode_;
    viewMode_ = mode;
    (mode == LocationViewMode::grid ? gridMode_ : mapMode_)->setChecked(true);
    sort_->setVisible(mode == LocationViewMode::grid);
    if (mode == LocationViewMode::map && !map_) {
        map_ = new WorldMapView(viewModel_, content_);
        connect(map_, &WorldMapView::locationChosen, this,
                [this](qint64 id) { viewModel_.setSelectedLocationId(id); });
        content_->addWidget(map_);
    } else if (mode == LocationViewMode::grid && map_) {
        // Deletion waits for the event loop, while the removal and the null pointer take effect
        // now, so refreshContent() below already sees no map.
        map_->deleteLater();
        content_->removeWidget(map_);
        map_ = nullptr;
    }
    // Switching to the map closes an open dossier.
    if (changed && mode == LocationViewMode::map && viewModel_.selectedLocationId())
        viewModel_.setSelectedLocationId(std::nullopt);
    // The mode is no field of the view model, so no watch reports its change and the page has to
    // be refreshed by hand.
    refreshContent();
}

void LocationGridView::refresh() {
    refreshRows();
    refreshContent();
}

// Refilters and sorts the whole list, then has the grid ask its empty-state condition again, since
// the change may have added the first location or removed the last.
void LocationGridView::refreshRows() {
    rows_->setRecords(filterAndSortLocations(viewModel_.locations(), search_->text(), sortBy_));
    grid_->refreshEmptyState();
}

void LocationGridView::refreshContent() {
    // Leaving a location stores its open form first (that replaces the list searched below); when the
    // library refuses, the form stays with its typing and the failure, and its location stays chosen.
    if (dossier_ && dossier_->location().id != viewModel_.selectedLocationId() && !storeOnLeaving()) {
        // With the old id selected again, a refresh that follows finds the ids equal and does not
        // try to store a second time.
        viewModel_.setSelectedLocationId(dossier_->location().id);
        return;
    }
    // A selected id that the list no longer holds, as after a deletion, gives null and is handled
    // like no selection.
    const Location* selected =
        RecordLists::findFirst(viewModel_.locations(), viewModel_.selectedLocationId());
    if (!selected) {
        // The page shown again first: the keyboard on the place's page goes back to where it was on it.
        content_->setCurrentWidget(map_ ? static_cast<QWidget*>(map_) : grid_);
        if (dossier_) {
            // Not deleted at once: the close request comes from the dossier itself, whose code may
            // still be running.
            dossier_->deleteLater();
            content_->removeWidget(dossier_);
            dossier_ = nullptr;
        }
        return;
    }
    // Every save re-assigns the list; the dossier is rebuilt only for another location.
    if (!dossier_ || dossier_->location().id != selected->id) {
        if (dossier_) {
            dossier_->deleteLater();
            content_->removeWidget(dossier_);
        }
        dossier_ = new LocationDossierView(viewModel_, *selected, content_);
        connect(dossier_, &LocationDossierView::closeRequested, this,
                [this] { viewModel_.setSelectedLocationId(std::nullopt); });
        connect(dossier_, &LocationDossierView::viewOnMapRequested, this, &LocationGridView::viewOnMap);
        content_->addWidget(dossier_);
    }
    // The map, if there is one, stays in the stack beneath the dossier, so closing a place opened
    // from a pin leads back to the map.
    content_->setCurrentWidget(dossier_);
}

void LocationGridView::createLocation() {
    const std::optional<Location> created = viewModel_.createNewLocation(kNewName, QString());
    if (!created || !created->id) return;
    // Shown now, not on the next turn, so the keyboard can go there: left on the button just pressed,
    // Return would make another place.
    refresh();
    // Another location may still be on show, for instance when its form could not be stored and
    // kept the selection.
    if (!dossier_ || dossier_->location().id != created->id) return;
    // Found by object name: if the dossier's button is renamed, the focus silently stays where it
    // was.
    if (auto* edit = dossier_->findChild<QPushButton*>(QStringLiteral("editLocation")))
        edit->setFocus(Qt::OtherFocusReason);
}

void LocationGridView::viewOnMap(qint64 locationId) {
    setViewMode(LocationViewMode::map);
    // Needed when the mode was already map with a dossier over it: setViewMode() then sees no
    // change and keeps the selection. map_ is set from that call on, so it can be used below.
    if (viewModel_.selectedLocationId()) viewModel_.setSelectedLocationId(std::nullopt);
    map_->markPin(locationId);
}

void LocationGridView::showAIPrompt() {
    AIGenerateSheet* sheet =
        AIGenerateSheet::present(this, QStringLiteral("Generate Location"),
                                 QStringLiteral("Describe your location (e.g., 'A floating crystal city')"),
                                 &aiPrompt_, viewModel_.aiConfiguration().isConfigured());
    connect(sheet, &AIGenerateSheet::generateRequested, this, &LocationGridView::startGeneration);
    connect(sheet, &AIGenerateSheet::openSettingsRequested, this, &LocationGridView::openSettingsRequested);
}

void LocationGridView::startGeneration(const QString& prompt) {
    aiPrompt_ = prompt;
    // A count rather than a flag, because runs can overlap: with two started, the first to settle
    // leaves 1 and the label stays; the second leaves 0 and hides it.
    generating_->setVisible(++generationsRunning_ > 0);
    // The prompt is captured by value to tell whether a newer one has replaced it: if "A" is
    // stored after "B" was started, aiPrompt_ holds "B" and is kept.
    whenSettled(this, viewModel_.generateLocation(prompt), [this, prompt](QFuture<Location> settled) {
        generating_->setVisible(--generationsRunning_ > 0);
        // Only a stored location uses up its prompt; a failure raised the view model's alert.
        if (settled.resultCount() > 0 && aiPrompt_ == prompt) aiPrompt_.clear();
    });
}

}  // namespace quillory

#include "moc_LocationGridView.cpp"
