/*
 * Builds the toolbar, the upload prompt and the placement panel around a map canvas, and keeps
 * their look and position in step with the view's state. The build methods create the widgets and
 * connect their clicks; refreshControls() then derives texts, styles and visibility from the map,
 * the manuscript, the placement mode, the type filter and the chosen location, and has
 * layoutOverlays() place what floats over the canvas. The toolbar has to be built before the
 * prompt, whose button is wired to the toolbar's upload button. refreshControls() uses the widgets
 * without null checks, so it needs all of them built, the legend included.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "ViewModels/CastArea.h"
#include "Views/Cast/MapGeometry.h"
#include "Views/Cast/MapPins.h"
#include "Views/Cast/PlacementRows.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PictureImport.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

// The toolbar, the upload prompt, the placement panel and where they lie over the canvas.
namespace quillory {

namespace G = MapGeometry;

namespace {

constexpr int kPanelWidth = 230;
constexpr int kOverlayMargin = 16;

}  // namespace

// The bar is a child of the canvas and in no layout, so layoutOverlays() has to position it. Which
// buttons show, and the changing texts and styles, are left to refreshControls().
QWidget* WorldMapView::buildToolbar() {
    auto* bar = new QFrame(canvas_);
    bar->setObjectName(QStringLiteral("mapToolbar"));
    // The id selector keeps the background off the buttons inside the bar. HexArgb is needed to
    // carry the 0.9 opacity, as a plain colour name would drop the alpha.
    onAppearanceChange(bar, [bar] {
        bar->setStyleSheet(QStringLiteral("#mapToolbar { background: %1; border-radius: 12px; }")
                               .arg(Theme::Colors::parchment.color(0.9).name(QColor::HexArgb)));
    });
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);

    resetButton_ = new QPushButton(bar);
    resetButton_->setObjectName(QStringLiteral("resetView"));
    resetButton_->setAccessibleName(QStringLiteral("Reset View"));
    resetButton_->setToolTip(QStringLiteral("Reset View"));
    styleBorderedButton(resetButton_, Theme::Colors::sepia);
    // The icon is made from a colour resolved at that moment, so it is made again when the
    // appearance changes.
    onAppearanceChange(resetButton_, [this] {
        resetButton_->setIcon(
            Icons::tinted(QStringLiteral("arrow.counterclockwise"), Theme::Colors::sepia.color()));
    });
    connect(resetButton_, &QPushButton::clicked, this, &WorldMapView::resetView);
    row->addWidget(resetButton_);

    placeButton_ = new QPushButton(QStringLiteral("Place Markers"), bar);
    placeButton_->setObjectName(QStringLiteral("placeMarkers"));
    placeButton_->setAccessibleName(QStringLiteral("Place Markers"));
    // Reads the mode at the time of the click, so the one button both enters and leaves placement.
    connect(placeButton_, &QPushButton::clicked, this, [this] { setPlacementMode(!placementMode_); });
    row->addWidget(placeButton_);

    filterButton_ = new QPushButton(QStringLiteral("Filter"), bar);
    filterButton_->setObjectName(QStringLiteral("filterPins"));
    filterButton_->setAccessibleName(QStringLiteral("Filter locations by type"));
    filterButton_->setToolTip(QStringLiteral("Filter locations by type"));
    // A click hides the pop-up if it is showing. Otherwise it opens it, creating it on the first
    // use and keeping it for later ones.
    connect(filterButton_, &QPushButton::clicked, this, [this] {
        if (filter_ && filter_->isVisible()) {
            filter_->hide();
            return;
        }
        if (!filter_) {
            filter_ = new FilterPopoverView(this);
            // The click on this button that closes the pop-up must not open it again.
            filter_->setAttribute(Qt::WA_NoMouseReplay);
            connect(filter_, &FilterPopoverView::selectedFiltersChanged, this, &WorldMapView::setShownTypes);
        }
        // The filters are handed over at each opening, so the pop-up starts from what the map
        // shows now.
        filter_->setSelectedFilters(shownTypes_);
        // The size has to be settled before the move below, which centres the pop-up by its width.
        filter_->adjustSize();
        // The point 4 pixels under the middle of the button's lower edge, in screen coordinates.
        // With a button 80 wide and a pop-up 200 wide, the pop-up starts 60 to the left of the
        // button.
        const QPoint below =
            filterButton_->mapToGlobal(QPoint(filterButton_->width() / 2, filterButton_->height() + 4));
        filter_->move(below.x() - filter_->width() / 2, below.y());
        filter_->show();
    });
    row->addWidget(filterButton_);

    toolbarDivider_ = new QFrame(bar);
    toolbarDivider_->setFrameShape(QFrame::VLine);
    toolbarDivider_->setFixedHeight(20);
    row->addWidget(toolbarDivider_);

    uploadButton_ = new QPushButton(QStringLiteral("Upload Map"), bar);
    uploadButton_->setObjectName(QStringLiteral("uploadMap"));
    uploadButton_->setAccessibleName(QStringLiteral("Upload Map"));
    connect(uploadButton_, &QPushButton::clicked, this, [this] {
        // An empty path means no file was picked, and the map stays as it is.
        const QString file = pickPictureFile(this);
        if (!file.isEmpty()) chooseMapFile(file);
    });
    row->addWidget(uploadButton_);
    for (QPushButton* b : {resetButton_, placeButton_, filterButton_, uploadButton_}) {
        b->setFont(Theme::systemFont(12));
        b->setCursor(Qt::PointingHandCursor);
    }
    return bar;
}

// Stands in for the map while there is none: layoutOverlays() stretches it over the whole canvas
// and refreshControls() hides it once a map exists.
QWidget* WorldMapView::buildPrompt() {
    auto* prompt = new EmptyState(20, canvas_);
    prompt->setObjectName(QStringLiteral("uploadPrompt"));
    prompt->setContentsMargins(40, 40, 40, 40);
    prompt->addSymbol(QStringLiteral("map.fill"), 72, {Theme::Colors::sepia, 0.25});
    prompt->addText(QStringLiteral("Interactive World Map"), Theme::Typography::sectionTitle(),
                    {Theme::Colors::ink}, QStringLiteral("promptTitle"));
    prompt->addText(QStringLiteral("Upload a map image to start placing your locations"),
                    Theme::Typography::body(), {Theme::Colors::sepia}, QStringLiteral("promptText"));
    promptUpload_ = prompt->addButton(QStringLiteral("Upload Map Image"), QMargins(8, 16, 8, 16), 0,
                                      QStringLiteral("uploadMapImage"));
    setThemedIcon(promptUpload_, QStringLiteral("photo.badge.plus"),
                  [] { return prominentLabel(Theme::Colors::gold); });
    // Passes the click on to the toolbar's button, so picking a file is handled in one place.
    // click() does nothing on a disabled button, so the two have to be enabled together, as
    // refreshControls() does.
    connect(promptUpload_, &QPushButton::clicked, uploadButton_, &QPushButton::click);
    // Starts empty; refreshControls() writes the text from the number of locations and hides the
    // label when there are none.
    readyToPlace_ = prompt->addText({}, Theme::Typography::caption(), {Theme::Colors::sepia, 0.6},
                                    QStringLiteral("readyToPlace"));
    noBookNote_ = prompt->addText(QStringLiteral("Select a manuscript to give it a world map"),
                                  Theme::Typography::caption(), {Theme::Colors::text(Theme::Colors::inkDust)},
                                  QStringLiteral("noManuscriptNote"));
    return prompt;
}

// A child of the view and not of the canvas, so layoutOverlays() leaves it alone. It starts hidden
// and follows the placement mode in refreshControls().
QWidget* WorldMapView::buildPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("placementPanel"));
    panel->setFixedWidth(kPanelWidth);
    onAppearanceChange(panel, [panel] {
        panel->setStyleSheet(QStringLiteral("#placementPanel { background: %1; border-left: 1px solid %2; }")
                                 .arg(Theme::Colors::paper.color().name(QColor::HexArgb),
                                      Theme::Colors::sepia.color(0.2).name(QColor::HexArgb)));
    });
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QFrame(panel);
    header->setObjectName(QStringLiteral("placementHeader"));
    onAppearanceChange(header, [header] {
        header->setStyleSheet(QStringLiteral("#placementHeader { background: %1; }")
                                  .arg(Theme::Colors::parchment.color().name(QColor::HexArgb)));
    });
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(12, 12, 12, 12);
    headerColumn->setSpacing(8);
    QLabel* title = tintedLabel(QStringLiteral("Place Markers"), Theme::Typography::sectionTitle(),
                                Theme::Colors::ink, header);
    title->setAlignment(Qt::AlignCenter);
    headerColumn->addWidget(title);
    panelHint_ = new QLabel(header);
    panelHint_->setObjectName(QStringLiteral("placementHint"));
    panelHint_->setFont(Theme::Typography::caption());
    panelHint_->setAlignment(Qt::AlignCenter);
    panelHint_->setWordWrap(true);
    tintText(panelHint_, Theme::Colors::sepia);
    headerColumn->addWidget(panelHint_);
    column->addWidget(header);

    panelRows_ = new PlacementRowModel(this);
    panelList_ = new QListView(panel);
    panelList_->setObjectName(QStringLiteral("placementList"));
    panelList_->setAccessibleName(QStringLiteral("Locations to place"));
    panelList_->setFrameShape(QFrame::NoFrame);
    // The list holds header rows as well as locations; with this off it asks for each row's size
    // instead of taking the first row's for all.
    panelList_->setUniformItemSizes(false);
    panelList_->setModel(panelRows_);
    panelList_->setItemDelegate(new PlacementRowDelegate(*panelRows_, selectedForPlacement_, panelList_));
    panelList_->viewport()->setAutoFillBackground(false);
    panelList_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Header rows, locations without an id and indexes without a record are passed over, so only a
    // location that has an id can be chosen.
    const auto choose = [this](const QModelIndex& index) {
        if (const auto* row = panelRows_->recordAt(index); row && !row->header && row->location.id)
            selectForPlacement(*row->location.id);
    };
    // `clicked` serves the mouse and `activated` also the Return key. On some platforms a click
    // activates too, so one click can run `choose` twice with the same row.
    connect(panelList_, &QListView::clicked, this, choose);
    connect(panelList_, &QListView::activated, this, choose);
    column->addWidget(panelList_, 1);

    auto* done = new QPushButton(QStringLiteral("Done"), panel);
    done->setObjectName(QStringLiteral("placementDone"));
    done->setAccessibleName(QStringLiteral("Done"));
    styleProminentButton(done, Theme::Colors::gold);
    // Always leaves the mode, unlike the toolbar's button, which toggles it.
    connect(done, &QPushButton::clicked, this, [this] { setPlacementMode(false); });
    auto* doneRow = new QHBoxLayout;
    doneRow->setContentsMargins(12, 12, 12, 12);
    doneRow->addStretch();
    doneRow->addWidget(done);
    doneRow->addStretch();
    column->addLayout(doneRow);
    panel->hide();
    return panel;
}

// Works from the present state and not from what changed, so one call serves after any change. The
// pins have to be up to date beforehand, because the legend's types are taken from them.
void WorldMapView::refreshControls() {
    const bool map = hasMap();
    resetButton_->setVisible(map);
    placeButton_->setVisible(map);
    filterButton_->setVisible(map);
    toolbarDivider_->setVisible(map);
    uploadButton_->setText(map ? QStringLiteral("Change Map") : QStringLiteral("Upload Map"));
    uploadButton_->setAccessibleName(uploadButton_->text());
    // Uploading is the prominent action only while there is no map. The button can go either way
    // between calls, so both branches set a style.
    if (map)
        styleBorderedButton(uploadButton_, Theme::Colors::sepia);
    else
        styleProminentButton(uploadButton_, Theme::Colors::gold);
    // `map` is captured by value because the local is gone if the function is called after this
    // method returns; the colour is looked up inside it, at the time of the call.
    setThemedIcon(uploadButton_, QStringLiteral("photo"),
                  [map] { return map ? Theme::Colors::sepia.color() : prominentLabel(Theme::Colors::gold); });
    // Without a book a chosen map would have nowhere to live.
    const bool canUpload = manuscriptId_.has_value();
    const QString noBook = QStringLiteral("Select a manuscript to give it a world map");
    // Both upload buttons get the same state and reason; the tooltip is cleared again once a
    // manuscript is there.
    for (QPushButton* b : {uploadButton_, promptUpload_}) {
        b->setEnabled(canUpload);
        b->setToolTip(canUpload ? QString() : noBook);
    }
    noBookNote_->setVisible(!canUpload);
    readyToPlace_->setText(G::readyToPlaceText(int(locations().size())));
    readyToPlace_->setVisible(!locations().isEmpty());
    prompt_->setVisible(!map);
    legend_->setVisible(map);
    legend_->setActiveTypes(G::activeLocationTypes(pins_));

    if (placementMode_)
        styleProminentButton(placeButton_, Theme::Colors::gold);
    else
        styleBorderedButton(placeButton_, Theme::Colors::sepia);
    placeButton_->setToolTip(placementMode_ ? QStringLiteral("Exit placement mode")
                                            : QStringLiteral("Enter placement mode to drop location pins"));
    // Copies the mode into the function, so the icon keeps matching the style set just above even
    // if the member changes before the next refresh.
    setThemedIcon(placeButton_, QStringLiteral("mappin.and.ellipse"), [placing = placementMode_] {
        return placing ? prominentLabel(Theme::Colors::gold) : Theme::Colors::sepia.color();
    });
    const QString title = G::filterTitle(shownTypes_);
    // The button's look hangs on the wording of the title: if filterTitle() returned another word
    // for a narrowed filter, the button would stay in its plain style until this comparison was
    // changed too.
    const bool filtered = title == QStringLiteral("Filtered");
    filterButton_->setText(title);
    if (filtered)
        styleProminentButton(filterButton_, Theme::Colors::gold);
    else
        styleBorderedButton(filterButton_, Theme::Colors::sepia);
    setThemedIcon(
        filterButton_,
        filtered ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                 : QStringLiteral("line.3.horizontal.decrease.circle"),
        [filtered] { return filtered ? prominentLabel(Theme::Colors::gold) : Theme::Colors::sepia.color(); });

    panel_->setVisible(placementMode_);
    // Null both when nothing is chosen and when the chosen id is no longer found; either way the
    // general hint is shown.
    const Location* chosen = selectedForPlacement_ ? find(*selectedForPlacement_) : nullptr;
    if (chosen) {
        // The name is the user's text: escaped, so markup in it shows as typed.
        panelHint_->setTextFormat(Qt::RichText);
        panelHint_->setText(QStringLiteral("Click map to place <b>%1</b>").arg(chosen->name.toHtmlEscaped()));
    } else {
        // Sets the format back after a hint with bold text; as rich text the line break below
        // would be shown as a space.
        panelHint_->setTextFormat(Qt::PlainText);
        panelHint_->setText(QStringLiteral("Select a location below,\nthen click the map to place it."));
    }
    // The delegate is given the chosen id apart from the model, so the rows are repainted by hand
    // here.
    panelList_->viewport()->update();
    // Comes after the texts, visibility and legend types, because the sizes it measures depend on
    // them.
    layoutOverlays();
    followPinLooks();
    updateCursor();
    canvas_->update();
}

// Places the overlays in canvas coordinates, so it has to run again whenever the canvas or the
// content of an overlay changes size.
void WorldMapView::layoutOverlays() {
    if (!toolbar_ || !prompt_ || !legend_ || !mapNote_) return;  // still being built
    const QRect area = canvas_->rect();
    toolbar_->adjustSize();
    // QRect::right() is the last pixel inside, one less than the width, hence the + 1. On a canvas
    // 800 wide, a toolbar 300 wide goes to 799 - 16 - 300 + 1 = 484 and ends 16 short of the edge.
    // The legend's bottom is worked out the same way.
    toolbar_->move(area.right() - kOverlayMargin - toolbar_->width() + 1, kOverlayMargin);
    prompt_->setGeometry(area);
    const QSize legendSize = legend_->sizeHint();
    legendTo_ =
        QRect(QPoint(kOverlayMargin, area.bottom() - kOverlayMargin - legendSize.height() + 1), legendSize);
    // A running legend motion is not cut short: only its start is lined up with the new bottom
    // edge, and the geometry is left alone. At rest the legend goes straight to its place.
    if (legendMotion_->isRunning()) {
        legendFrom_.moveBottom(legendTo_.bottom());
    } else {
        legendNow_ = legendTo_;
        legend_->setGeometry(legendTo_);
    }
    // The note gets what the toolbar and three margins leave, held between 120 and 360. With a
    // toolbar 300 wide, a canvas of 800 leaves 452 and gives 360, one of 500 gives 152, and one of
    // 400 leaves 52 and gives 120.
    mapNote_->setFixedWidth(
        std::min(360, std::max(120, area.width() - toolbar_->width() - 3 * kOverlayMargin)));
    // Follows the width, so that the height is fitted to it.
    mapNote_->adjustSize();
    mapNote_->move(kOverlayMargin, kOverlayMargin);
    // The prompt covers the whole canvas, so the toolbar is lifted above it to stay clickable. The
    // card layer, when there is one, is raised last and ends up over the toolbar.
    toolbar_->raise();
    if (cardLayer_) {
        cardLayer_->setGeometry(area);
        cardLayer_->raise();
    }
}

}  // namespace quillory
