/*
 * Builds the map view and keeps its state: the loaded picture, the lists of placed and unplaced
 * locations, and the zoom, pan, hover and selection that painting and input share. Changes to the
 * locations arrive through a field watch and rebuild the lists in refresh; a change of manuscript
 * drops the picture and loads another in the background. Pin moves go the other way, through store
 * to the view model. Picture work runs on copied values off the view, and its results are applied
 * in whenSettled callbacks, where a serial number or the manuscript id tells whether they still
 * apply.
 */
#include "Views/Cast/WorldMapView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <set>

#include "Platform/BackgroundWork.h"
#include "Platform/ImageStore.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/FieldWatch.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/Settled.h"
#include "Views/Cast/MapGeometry.h"
#include "Views/Cast/MapPins.h"
#include "Views/Cast/PlacementRows.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PaintLayer.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace G = MapGeometry;

namespace {

constexpr int kMarkMs = 2000;

// The picture and its halvings down to about a screen, so a frame copies only what it shows at about
// the density it shows it.
std::vector<QImage> levelsOf(QImage image) {
    // A null image gives no levels, which mapSize reports as an empty size. Each further level is
    // made from the one before: 6000 by 4000 gives 3000 by 2000 and then 1500 by 1000, where both
    // sides are within 1600 and the halving stops.
    std::vector<QImage> levels;
    if (image.isNull()) return levels;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    levels.push_back(std::move(image));
    while (levels.back().width() > 1600 || levels.back().height() > 1600)
        levels.push_back(
            levels.back().scaled(levels.back().size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return levels;
}

// What the storing work hands back to the view; an empty refusal means the map was stored.
struct StoreResult {
    QString refusal;
    bool scaledDown = false;
    std::vector<QImage> levels;
};

}  // namespace

WorldMapView::WorldMapView(CastArea& viewModel, QWidget* parent) : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("worldMapView"));
    for (LocationType type : allCases<LocationType>()) shownTypes_.insert(type);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    canvas_ = new PanZoomCanvas(*this, this);
    canvas_->setObjectName(QStringLiteral("mapCanvas"));
    canvas_->installEventFilter(this);
    canvas_->setAccessibleName(QStringLiteral("World map"));
    canvas_->setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_->setMinimumSize(200, 200);
    row->addWidget(canvas_, 1);
    // Runs from the zoom and pan that resetView noted. From t = 1 on the exact end values are set,
    // so the view ends at zoom 1 with no pan left over.
    resetMotion_ = new Motion::Animation(this, [this](double t) {
        view_.zoom = t >= 1 ? 1.0 : Motion::mix(zoomFrom_, 1.0, t);
        view_.pan = t >= 1 ? QPointF() : Motion::mix(panFrom_, QPointF(), t);
        canvas_->update();
    });
    panel_ = buildPanel();
    row->addWidget(panel_);

    toolbar_ = buildToolbar();
    prompt_ = static_cast<EmptyState*>(buildPrompt());
    legend_ = new MapLegendView(canvas_);
    // Once faded out with no pin hovered, the card forgets its pin; a pin hovered meanwhile keeps
    // it. The card layer is created further down, hence the null check.
    cardShown_ = std::make_unique<Motion::Tween<double>>(canvas_, 0.0, [this](const double& shown) {
        if (shown <= 0 && !hoveredId_) cardFor_.reset();
        canvas_->update();
        if (cardLayer_) cardLayer_->update();
    });
    legendMotion_ = new Motion::Animation(this, [this](double t) {
        legendNow_ = t >= 1 ? legendTo_ : Motion::mix(QRectF(legendFrom_), QRectF(legendTo_), t).toRect();
        legend_->setGeometry(legendNow_);
    });
    connect(legend_, &MapLegendView::sizeHintChanged, this, [this] {
        if (legend_->size() != legend_->sizeHint()) layoutOverlays();
    });
    connect(legend_, &MapLegendView::expandedChanged, this, [this] {
        // Opens or folds from the size it shows at, a change midway included.
        legendFrom_ = legendNow_;
        layoutOverlays();
        // Without a valid earlier rectangle there is no size to open or fold from, so nothing is
        // animated.
        if (legendFrom_.isValid()) legendMotion_->start(Motion::spring(0.25, 0.825));
    });
    mapNote_ = new QLabel(canvas_);
    mapNote_->setObjectName(QStringLiteral("mapNote"));
    mapNote_->setTextFormat(Qt::PlainText);
    mapNote_->setFont(Theme::Typography::caption());
    mapNote_->setWordWrap(true);
    mapNote_->setMargin(8);
    onAppearanceChange(mapNote_, [this] {
        mapNote_->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; color: %2;")
                                    .arg(Theme::Colors::parchment.color(0.92).name(QColor::HexArgb),
                                         Theme::Colors::sepia.color().name(QColor::HexArgb)));
    });
    mapNote_->hide();
    // Created after the legend and the note, its siblings on the canvas, so that it stacks above
    // them.
    cardLayer_ = new PaintLayer([this](QPainter& painter) { paintHoverCardLayer(painter); }, canvas_);
    cardLayer_->setObjectName(QStringLiteral("mapHoverCardLayer"));

    markTimer_ = new QTimer(this);
    markTimer_->setSingleShot(true);
    connect(markTimer_, &QTimer::timeout, this, [this] {
        markedId_.reset();
        canvas_->update();
    });
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, canvas_, qOverload<>(&QWidget::update));

    new FieldWatch(
        viewModel_, {CastArea::Field::locations}, [this] { refresh(); }, this);
    // A new book brings its own map.
    FieldWatch::onIdChange(
        viewModel_, CastArea::Field::selectedManuscript,
        [this] {
            return viewModel_.selectedManuscript() ? viewModel_.selectedManuscript()->id : std::nullopt;
        },
        [this] { followManuscript(); }, this);
    // The first fill comes last, since both calls use widgets and animations created above.
    refresh();
    followManuscript();
}

// The look a pin is heading for and the pose that springs towards it; pins at rest need none.
struct WorldMapView::PinSpring {
    PinLook look;
    std::unique_ptr<Motion::Tween<PinPose>> pose;
};

// Defaulted here because destroying the springs needs the complete PinSpring type.
WorldMapView::~WorldMapView() = default;

PinLook WorldMapView::pinLookOf(qint64 id) const {
    if (draggingId_ == id) return {false, false, true, false};
    return {hoveredId_ == id, selectedForPlacement_ == id, false, placementMode_};
}

// Brings the springs in line with the hovered, selected and dragged ids, and has to be called
// after one of these changes. Pins that already have a spring are visited too, so one that has
// just lost its hover is sent back to rest.
void WorldMapView::followPinLooks() {
    std::set<qint64> ids;
    for (const auto& [id, spring] : pinSprings_) ids.insert(id);
    for (const std::optional<qint64>& id : {hoveredId_, selectedForPlacement_, draggingId_})
        if (id) ids.insert(*id);
    for (const qint64 id : ids) {
        const PinLook look = pinLookOf(id);
        auto found = pinSprings_.find(id);
        const PinLook was = found != pinSprings_.end() ? found->second->look : PinLook{};
        // The placement mode is not compared, so switching it alone moves no pin. Erasing is
        // possible in this loop because it walks a copy of the ids, not the map itself.
        if (look.hovered == was.hovered && look.selected == was.selected && look.dragging == was.dragging) {
            // Settled at rest: drawn as every resting pin again.
            if (found != pinSprings_.end() && !found->second->pose->isRunning() && !look.hovered &&
                !look.selected && !look.dragging)
                pinSprings_.erase(found);
            continue;
        }
        if (found == pinSprings_.end()) {
            auto spring = std::make_unique<PinSpring>();
            spring->pose = std::make_unique<Motion::Tween<PinPose>>(
                canvas_, poseOf(was), [this](const PinPose&) { canvas_->update(); });
            found = pinSprings_.emplace(id, std::move(spring)).first;
        }
        found->second->look = look;
        const bool slow = look.dragging != was.dragging || look.selected != was.selected;
        found->second->pose->animateTo(poseOf(look), Motion::spring(slow ? 0.2 : 0.15, 0.825));
    }
}

// Null unless the pin is moving, and the caller then draws it by its look alone. The pointer leads
// into the spring, which a later followPinLooks may erase, so use it at once.
const PinPose* WorldMapView::pinPoseOf(qint64 id) const {
    const auto found = pinSprings_.find(id);
    if (found == pinSprings_.end() || !found->second->pose->isRunning()) return nullptr;
    return &found->second->pose->value();
}

double WorldMapView::pinScaleShown(qint64 locationId) const {
    const PinPose* pose = pinPoseOf(locationId);
    return pose ? pose->scale : poseOf(pinLookOf(locationId)).scale;
}

QWidget* WorldMapView::canvas() const {
    return canvas_;
}

// --- State -------------------------------------------------------------------------------------------

const QList<Location>& WorldMapView::locations() const {
    return viewModel_.locations();
}

const Location* WorldMapView::find(qint64 id) const {
    return RecordLists::findFirst(locations(), id);
}

QSize WorldMapView::mapSize() const {
    return levels_.empty() ? QSize() : levels_.front().size();
}

QSizeF WorldMapView::viewSize() const {
    return canvas_->size();
}

QSizeF WorldMapView::imageSize() const {
    return mapSize();
}

// view_.size is only brought up to date when zooming, so a copy is given the present canvas size;
// otherwise the transform would be wrong after a resize.
PanZoom WorldMapView::panZoom() const {
    PanZoom shown = view_;
    shown.size = viewSize();
    return shown;
}

QTransform WorldMapView::transform() const {
    return panZoom().transform();
}

// x and y are fractions of the picture: with the fitted picture at (100, 0) and 800 by 600 in
// size, (0.25, 0.5) is (300, 300) before zoom and pan apply.
QPointF WorldMapView::canvasPoint(double x, double y) const {
    const QRectF fitted = G::fittedImageBounds(imageSize(), viewSize());
    return transform().map(QPointF(fitted.x() + x * fitted.width(), fitted.y() + y * fitted.height()));
}

void WorldMapView::followManuscript() {
    const std::optional<qint64> id =
        viewModel_.selectedManuscript() ? viewModel_.selectedManuscript()->id : std::nullopt;
    manuscriptId_ = id;
    // Raised even when no manuscript is selected, so a load still running is outdated either way.
    // If book A loads as 1 and book B as 2, A's late result finds 2 and is dropped.
    const int serial = ++loadSerial_;
    levels_.clear();
    resetMotion_->stop();
    view_.zoom = 1;
    view_.pan = {};
    mapNote_->hide();
    refreshControls();
    if (!id) return;
    ++busy_;
    auto loading = BackgroundWork::run([id = *id] { return levelsOf(ImageStore::readWorldMap(id)); });
    whenSettled(this, loading, [this, serial](QFuture<std::vector<QImage>> settled) {
        // Counted down for outdated loads too, since each one was counted up when it began.
        --busy_;
        if (serial == loadSerial_) {
            // result() rethrows what the background work threw; a failed load then leaves the view
            // without a map.
            try {
                levels_ = settled.result();
            } catch (...) {
                levels_.clear();
            }
            refreshControls();
        }
        Q_EMIT mapSettled();
    });
}

// The id is copied at the start, so the file is stored for the manuscript chosen then, even if
// another is selected before the work ends. In that case the success is still reported, but the
// picture on screen is left alone.
void WorldMapView::chooseMapFile(const QString& file) {
    if (!manuscriptId_) return;
    const qint64 id = *manuscriptId_;
    ++busy_;
    auto storing = BackgroundWork::run([id, file] {
        ImageStore::StoredMap stored = ImageStore::storeWorldMap(id, file);
        return StoreResult{stored.refusal, stored.scaledDown, levelsOf(std::move(stored.image))};
    });
    whenSettled(this, storing, [this, id](QFuture<StoreResult> settled) {
        --busy_;
        StoreResult result;
        try {
            result = settled.result();
        } catch (const std::exception& e) {
            result.refusal = QString::fromUtf8(e.what());
        }
        if (!result.refusal.isEmpty()) {
            // The old map stays, on disk and on screen.
            viewModel_.reportMapRefused(result.refusal);
            Q_EMIT mapSettled();
            return;
        }
        viewModel_.reportMapStored();
        if (manuscriptId_ == id) {
            ++loadSerial_;  // a load still running would bring the old file
            levels_ = std::move(result.levels);
            resetMotion_->stop();
            view_.zoom = 1;
            view_.pan = {};
            mapNote_->setVisible(result.scaledDown);
            // The note's numbers come from mapSize, so the new levels must already be in place.
            if (result.scaledDown)
                mapNote_->setText(
                    QStringLiteral("This map was larger than 64 megapixels, so it was scaled down "
                                   "to %1 × %2 pixels.")
                        .arg(mapSize().width())
                        .arg(mapSize().height()));
            refreshControls();
        }
        Q_EMIT mapSettled();
    });
}

// The type filter applies to placed pins only; unplaced locations stay in the dock whatever types
// are shown. A hover or selection whose location is gone is dropped, so that no id points at a
// missing record.
void WorldMapView::refresh() {
    pins_ = G::locationsOnMap(locations(), shownTypes_);
    dock_ = G::unplacedLocations(locations());
    if (hoveredId_ && !find(*hoveredId_)) hoveredId_.reset();
    if (selectedForPlacement_ && !find(*selectedForPlacement_)) selectedForPlacement_.reset();
    panelRows_->setRecords(placementRows(locations()));
    refreshControls();
}

void WorldMapView::resetView() {
    zoomFrom_ = view_.zoom;
    panFrom_ = view_.pan;
    resetMotion_->start(Motion::spring(0.3, 0.825));
}

void WorldMapView::setPlacementMode(bool on) {
    placementMode_ = on;
    if (!on) selectedForPlacement_.reset();
    refreshControls();
}

void WorldMapView::selectForPlacement(qint64 locationId) {
    if (!find(locationId)) return;
    selectedForPlacement_ = locationId;
    refreshControls();
}

void WorldMapView::setShownTypes(const QSet<LocationType>& types) {
    shownTypes_ = types;
    refresh();
}

// Starting the timer again restarts the full two seconds, so a second mark moves the ring and does
// not inherit the first one's remaining time.
void WorldMapView::markPin(qint64 locationId) {
    markedId_ = locationId;
    markTimer_->start(kMarkMs);
    canvas_->update();
}

// Takes the location by value, as callers pass an element of the list that the update may change.
// Both coordinates are set or cleared together; no position means the location is unplaced.
void WorldMapView::store(Location location, std::optional<QPointF> position) {
    location.mapX = position ? std::optional<double>(position->x()) : std::nullopt;
    location.mapY = position ? std::optional<double>(position->y()) : std::nullopt;
    // A failed save leaves the stored list, so the pin shows where the record still puts it.
    viewModel_.updateLocation(location);
    canvas_->update();
}

}  // namespace quillory

#include "moc_WorldMapView.cpp"
