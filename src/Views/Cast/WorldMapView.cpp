#include "Views/Cast/WorldMapView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <cmath>

#include "Platform/ImageStore.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/FieldWatch.h"
#include "ViewModels/RecordListModel.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/Settled.h"
#include "Views/Cast/LocationCard.h"
#include "Views/Cast/MapGeometry.h"
#include "Views/Cast/MapPins.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PictureImport.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace G = MapGeometry;

namespace {

constexpr double kDragThreshold = 4;
constexpr int kPanelWidth = 230;
constexpr int kOverlayMargin = 16;
constexpr int kMarkMs = 2000;

// The picture and its halvings down to about a screen, so a frame copies only what it shows at about
// the density it shows it.
std::vector<QImage> levelsOf(QImage image) {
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

struct StoreResult {
    QString refusal;
    bool scaledDown = false;
    std::vector<QImage> levels;
};

// One row of the placement panel: a group header or a location.
struct PanelRow {
    bool header = false;
    QString title;
    Location location;
    bool placed = false;
    QString key() const {
        return header ? QStringLiteral("h:") + title
                      : QStringLiteral("l:") + QString::number(location.id.value_or(-1));
    }
    bool operator==(const PanelRow&) const = default;
};

QList<PanelRow> panelRows(const QList<Location>& locations) {
    QList<PanelRow> waiting, placed;
    for (const Location& l : locations)
        (G::isPlaced(l) ? placed : waiting).append(PanelRow{false, {}, l, G::isPlaced(l)});
    QList<PanelRow> rows;
    if (!waiting.isEmpty()) rows << PanelRow{true, QStringLiteral("Not On Map"), {}, false} << waiting;
    if (!placed.isEmpty()) rows << PanelRow{true, QStringLiteral("On Map"), {}, true} << placed;
    return rows;
}

QVariant panelData(const PanelRow& row, int role) {
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.header ? row.title.toUpper() : row.location.name;
        default:
            return {};
    }
}

}  // namespace

class PlacementRowModel : public RecordListModel<PanelRow, QString> {
  public:
    explicit PlacementRowModel(QObject* parent)
        : RecordListModel(
              panelData, [](const PanelRow& r) { return std::optional<QString>(r.key()); }, parent) {}
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const PanelRow* row = recordAt(index);
        if (!row) return Qt::NoItemFlags;
        return row->header ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
};

namespace {

// Paints the panel's headers and rows; the selected row is the one chosen for placement.
class PlacementRowDelegate : public QAbstractItemDelegate {
  public:
    PlacementRowDelegate(const PlacementRowModel& rows, const std::optional<qint64>& selected,
                         QObject* parent)
        : QAbstractItemDelegate(parent), rows_(rows), selected_(selected) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const PanelRow* row = rows_.recordAt(index);
        return {option.rect.width(), row && row->header ? 30 : 38};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const PanelRow* row = rows_.recordAt(index);
        if (!row) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r(option.rect);
        if (row->header) {
            QFont font = Theme::systemFont(10, QFont::DemiBold);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
            painter->setFont(font);
            painter->setPen(Theme::Colors::sepia.color(0.6));
            painter->drawText(r.adjusted(12, 12, -12, -4), Qt::AlignLeft | Qt::AlignVCenter,
                              row->title.toUpper());
            painter->restore();
            return;
        }
        const bool selected = row->location.id && selected_ == row->location.id;
        if (selected) painter->fillRect(r, Theme::Colors::gold.color(0.1));
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Theme::Colors::gold.color(), 1));
            painter->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        const QColor color = pinColor(row->location);
        const QRectF dot(r.left() + 12, r.center().y() - 12, 24, 24);
        QColor fill = color;
        fill.setAlphaF(0.15f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawEllipse(dot);
        drawSymbol(
            painter, dot,
            row->location.locationType ? icon(*row->location.locationType) : QStringLiteral("location.fill"),
            color, 10);
        const double right = r.right() - 12 - (row->placed ? 13 + 8 : 0);
        const QFont body = Theme::Typography::body();
        painter->setFont(body);
        painter->setPen(Theme::Colors::ink.color());
        const QString name = QFontMetricsF(body).elidedText(row->location.name.simplified(), Qt::ElideRight,
                                                            right - dot.right() - 8);
        painter->drawText(QRectF(dot.right() + 8, r.top(), right - dot.right() - 8, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        if (row->placed)
            drawSymbol(painter, QRectF(r.right() - 12 - 13, r.center().y() - 6.5, 13, 13),
                       QStringLiteral("checkmark.circle.fill"), Theme::Colors::gold.color(), 13);
        if (!selected) {
            painter->setPen(QPen(Theme::Colors::sepia.color(0.15), 1));
            painter->drawLine(QPointF(r.left() + 12, r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
        }
        painter->restore();
    }

  private:
    const PlacementRowModel& rows_;
    const std::optional<qint64>& selected_;
};

}  // namespace

class WorldMapView::Canvas : public QWidget {
  public:
    explicit Canvas(WorldMapView* map) : QWidget(map), map_(map) {
        setObjectName(QStringLiteral("mapCanvas"));
        setAccessibleName(QStringLiteral("World map"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(200, 200);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        map_->paintCanvas(painter);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        setFocus(Qt::MouseFocusReason);
        map_->press(event->position());
    }
    void mouseMoveEvent(QMouseEvent* event) override { map_->move(event->position(), event->buttons()); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) map_->release(event->position());
    }
    void wheelEvent(QWheelEvent* event) override {
        map_->wheel(event->position(), event->angleDelta(), event->pixelDelta(), event->modifiers());
    }
    void leaveEvent(QEvent*) override {
        if (!map_->pressed_) map_->setHovered(std::nullopt);
    }
    void resizeEvent(QResizeEvent*) override { map_->layoutOverlays(); }
    void keyPressEvent(QKeyEvent* event) override {
        if (!map_->canvasKey(event)) QWidget::keyPressEvent(event);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::NativeGesture) {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // Each pinch step multiplies the zoom in force: a new pinch goes on from where the last
                // stopped.
                map_->zoomAbout(gesture->position(), map_->zoom_ * (1 + gesture->value()));
                return true;
            }
        }
        return QWidget::event(event);
    }

  private:
    WorldMapView* map_;
};

WorldMapView::WorldMapView(CastArea& viewModel, QWidget* parent) : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("worldMapView"));
    for (LocationType type : allCases<LocationType>()) shownTypes_.insert(type);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    canvas_ = new Canvas(this);
    row->addWidget(canvas_, 1);
    resetMotion_ = new Motion::Animation(this, [this](double t) {
        zoom_ = t >= 1 ? 1.0 : Motion::mix(zoomFrom_, 1.0, t);
        pan_ = t >= 1 ? QPointF() : Motion::mix(panFrom_, QPointF(), t);
        canvas_->update();
    });
    panel_ = buildPanel();
    row->addWidget(panel_);

    toolbar_ = buildToolbar();
    prompt_ = static_cast<EmptyState*>(buildPrompt());
    legend_ = new MapLegendView(canvas_);
    cardShown_ = std::make_unique<Motion::Tween<double>>(canvas_, 0.0, [this](const double& shown) {
        if (shown <= 0 && !hoveredId_) cardFor_.reset();
        canvas_->update();
    });
    legendMotion_ = new Motion::Animation(this, [this](double t) {
        legendNow_ = t >= 1 ? legendTo_ : Motion::mix(QRectF(legendFrom_), QRectF(legendTo_), t).toRect();
        legend_->setGeometry(legendNow_);
    });
    connect(legend_, &MapLegendView::expandedChanged, this, [this] {
        // Opens or folds from the size it shows at, a change midway included.
        legendFrom_ = legendNow_;
        layoutOverlays();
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
    refresh();
    followManuscript();
}

WorldMapView::~WorldMapView() = default;

QWidget* WorldMapView::canvas() const {
    return canvas_;
}

QWidget* WorldMapView::buildToolbar() {
    auto* bar = new QFrame(canvas_);
    bar->setObjectName(QStringLiteral("mapToolbar"));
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
    onAppearanceChange(resetButton_, [this] {
        resetButton_->setIcon(
            Icons::tinted(QStringLiteral("arrow.counterclockwise"), Theme::Colors::sepia.color()));
    });
    connect(resetButton_, &QPushButton::clicked, this, &WorldMapView::resetView);
    row->addWidget(resetButton_);

    placeButton_ = new QPushButton(QStringLiteral("Place Markers"), bar);
    placeButton_->setObjectName(QStringLiteral("placeMarkers"));
    placeButton_->setAccessibleName(QStringLiteral("Place Markers"));
    connect(placeButton_, &QPushButton::clicked, this, [this] { setPlacementMode(!placementMode_); });
    row->addWidget(placeButton_);

    filterButton_ = new QPushButton(QStringLiteral("Filter"), bar);
    filterButton_->setObjectName(QStringLiteral("filterPins"));
    filterButton_->setAccessibleName(QStringLiteral("Filter locations by type"));
    filterButton_->setToolTip(QStringLiteral("Filter locations by type"));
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
        filter_->setSelectedFilters(shownTypes_);
        filter_->adjustSize();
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
    promptUpload_->setIcon(
        Icons::tinted(QStringLiteral("photo.badge.plus"), prominentLabel(Theme::Colors::gold)));
    connect(promptUpload_, &QPushButton::clicked, uploadButton_, &QPushButton::click);
    readyToPlace_ = prompt->addText({}, Theme::Typography::caption(), {Theme::Colors::sepia, 0.6},
                                    QStringLiteral("readyToPlace"));
    noBookNote_ = prompt->addText(QStringLiteral("Select a manuscript to give it a world map"),
                                  Theme::Typography::caption(), {Theme::Colors::text(Theme::Colors::inkDust)},
                                  QStringLiteral("noManuscriptNote"));
    return prompt;
}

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
    panelList_->setUniformItemSizes(false);
    panelList_->setModel(panelRows_);
    panelList_->setItemDelegate(new PlacementRowDelegate(*panelRows_, selectedForPlacement_, panelList_));
    panelList_->viewport()->setAutoFillBackground(false);
    panelList_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    const auto choose = [this](const QModelIndex& index) {
        if (const auto* row = panelRows_->recordAt(index); row && !row->header && row->location.id)
            selectForPlacement(*row->location.id);
    };
    connect(panelList_, &QListView::clicked, this, choose);
    connect(panelList_, &QListView::activated, this, choose);
    column->addWidget(panelList_, 1);

    auto* done = new QPushButton(QStringLiteral("Done"), panel);
    done->setObjectName(QStringLiteral("placementDone"));
    done->setAccessibleName(QStringLiteral("Done"));
    styleProminentButton(done, Theme::Colors::gold);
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

QTransform WorldMapView::transform() const {
    return G::viewTransform(viewSize(), zoom_, pan_);
}

QPointF WorldMapView::canvasPoint(double x, double y) const {
    const QRectF fitted = G::fittedImageBounds(imageSize(), viewSize());
    return transform().map(QPointF(fitted.x() + x * fitted.width(), fitted.y() + y * fitted.height()));
}

void WorldMapView::followManuscript() {
    const std::optional<qint64> id =
        viewModel_.selectedManuscript() ? viewModel_.selectedManuscript()->id : std::nullopt;
    manuscriptId_ = id;
    const int serial = ++loadSerial_;
    levels_.clear();
    resetMotion_->stop();
    zoom_ = 1;
    pan_ = {};
    mapNote_->hide();
    refreshControls();
    if (!id) return;
    ++busy_;
    auto loading = QtConcurrent::run([id = *id] { return levelsOf(ImageStore::readWorldMap(id)); });
    whenSettled(this, loading, [this, serial](QFuture<std::vector<QImage>> settled) {
        --busy_;
        if (serial == loadSerial_) {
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

void WorldMapView::chooseMapFile(const QString& file) {
    if (!manuscriptId_) return;
    const qint64 id = *manuscriptId_;
    ++busy_;
    auto storing = QtConcurrent::run([id, file] {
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
        } else if (manuscriptId_ == id) {
            ++loadSerial_;  // a load still running would bring the old file
            levels_ = std::move(result.levels);
            resetMotion_->stop();
            zoom_ = 1;
            pan_ = {};
            mapNote_->setVisible(result.scaledDown);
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

void WorldMapView::refresh() {
    pins_ = G::locationsOnMap(locations(), shownTypes_);
    dock_ = G::unplacedLocations(locations());
    if (hoveredId_ && !find(*hoveredId_)) hoveredId_.reset();
    if (selectedForPlacement_ && !find(*selectedForPlacement_)) selectedForPlacement_.reset();
    panelRows_->setRecords(panelRows(locations()));
    refreshControls();
}

void WorldMapView::refreshControls() {
    const bool map = hasMap();
    resetButton_->setVisible(map);
    placeButton_->setVisible(map);
    filterButton_->setVisible(map);
    toolbarDivider_->setVisible(map);
    uploadButton_->setText(map ? QStringLiteral("Change Map") : QStringLiteral("Upload Map"));
    uploadButton_->setAccessibleName(uploadButton_->text());
    if (map)
        styleBorderedButton(uploadButton_, Theme::Colors::sepia);
    else
        styleProminentButton(uploadButton_, Theme::Colors::gold);
    uploadButton_->setIcon(Icons::tinted(
        QStringLiteral("photo"), map ? Theme::Colors::sepia.color() : prominentLabel(Theme::Colors::gold)));
    // Without a book a chosen map would have nowhere to live.
    const bool canUpload = manuscriptId_.has_value();
    const QString noBook = QStringLiteral("Select a manuscript to give it a world map");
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
    placeButton_->setIcon(
        Icons::tinted(QStringLiteral("mappin.and.ellipse"),
                      placementMode_ ? prominentLabel(Theme::Colors::gold) : Theme::Colors::sepia.color()));
    const QString title = G::filterTitle(shownTypes_);
    const bool filtered = title == QStringLiteral("Filtered");
    filterButton_->setText(title);
    if (filtered)
        styleProminentButton(filterButton_, Theme::Colors::gold);
    else
        styleBorderedButton(filterButton_, Theme::Colors::sepia);
    filterButton_->setIcon(
        Icons::tinted(filtered ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                               : QStringLiteral("line.3.horizontal.decrease.circle"),
                      filtered ? prominentLabel(Theme::Colors::gold) : Theme::Colors::sepia.color()));

    panel_->setVisible(placementMode_);
    const Location* chosen = selectedForPlacement_ ? find(*selectedForPlacement_) : nullptr;
    if (chosen) {
        // The name is the user's text: escaped, so markup in it shows as typed.
        panelHint_->setTextFormat(Qt::RichText);
        panelHint_->setText(QStringLiteral("Click map to place <b>%1</b>").arg(chosen->name.toHtmlEscaped()));
    } else {
        panelHint_->setTextFormat(Qt::PlainText);
        panelHint_->setText(QStringLiteral("Select a location below,\nthen click the map to place it."));
    }
    panelList_->viewport()->update();
    layoutOverlays();
    updateCursor();
    canvas_->update();
}

void WorldMapView::layoutOverlays() {
    if (!toolbar_ || !prompt_ || !legend_ || !mapNote_) return;  // still being built
    const QRect area = canvas_->rect();
    toolbar_->adjustSize();
    toolbar_->move(area.right() - kOverlayMargin - toolbar_->width() + 1, kOverlayMargin);
    prompt_->setGeometry(area);
    const QSize legendSize = legend_->sizeHint();
    legendTo_ =
        QRect(QPoint(kOverlayMargin, area.bottom() - kOverlayMargin - legendSize.height() + 1), legendSize);
    if (legendMotion_->isRunning()) {
        legendFrom_.moveBottom(legendTo_.bottom());
    } else {
        legendNow_ = legendTo_;
        legend_->setGeometry(legendTo_);
    }
    mapNote_->setFixedWidth(
        std::min(360, std::max(120, area.width() - toolbar_->width() - 3 * kOverlayMargin)));
    mapNote_->adjustSize();
    mapNote_->move(kOverlayMargin, kOverlayMargin);
    toolbar_->raise();
}

void WorldMapView::resetView() {
    zoomFrom_ = zoom_;
    panFrom_ = pan_;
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

void WorldMapView::markPin(qint64 locationId) {
    markedId_ = locationId;
    markTimer_->start(kMarkMs);
    canvas_->update();
}

void WorldMapView::zoomAbout(const QPointF& point, double zoom) {
    // The hand takes over from where the picture is shown.
    resetMotion_->stop();
    const double next = G::clampZoom(zoom);
    const QPointF centre(viewSize().width() / 2, viewSize().height() / 2);
    // The picture's point under the pointer stays under it.
    const QPointF unzoomed = centre + (point - centre - pan_) / zoom_;
    pan_ = point - centre - next * (unzoomed - centre);
    zoom_ = next;
    canvas_->update();
}

bool WorldMapView::canvasKey(QKeyEvent* event) {
    const QPointF centre(viewSize().width() / 2, viewSize().height() / 2);
    if (event->key() == Qt::Key_0 && event->modifiers() == Qt::ControlModifier)
        resetView();
    else if (event->matches(QKeySequence::ZoomIn))
        zoomAbout(centre, zoom_ * 1.25);
    else if (event->matches(QKeySequence::ZoomOut))
        zoomAbout(centre, zoom_ / 1.25);
    else
        return false;
    return true;
}

// --- Hit testing and gestures --------------------------------------------------------------------------

QPointF WorldMapView::dockSlot(int index, const QRectF& dock) const {
    return {dock.left() + G::dockPadding + G::pinSize.width() / 2 + index * G::dockPinSpacing - dockScroll_,
            dock.center().y()};
}

std::optional<QPointF> WorldMapView::pinPoint(qint64 locationId) const {
    if (!hasMap()) return std::nullopt;
    for (const Location& l : pins_)
        if (l.id == locationId) return transform().map(G::pinPosition(l, imageSize(), viewSize()));
    const QRectF dock = G::dockRect(int(dock_.size()), viewSize());
    for (int i = 0; i < dock_.size(); ++i)
        if (dock_[i].id == locationId) return dockSlot(i, dock);
    return std::nullopt;
}

std::optional<WorldMapView::Hit> WorldMapView::hitTest(const QPointF& point) const {
    if (!hasMap()) return std::nullopt;
    const QTransform t = transform();
    const QSizeF image = imageSize(), view = viewSize();
    const auto onPin = [&](const Location& l, const QPointF& at, double scale) -> std::optional<Hit> {
        if (placementMode_ && hoveredId_ == l.id) {
            const QPointF badge = at + removeBadgeOffset * scale;
            if (QLineF(point, badge).length() <= (removeBadgeRadius + 1) * scale)
                return Hit{*l.id, true, true};
        }
        const QRectF body(at - QPointF(15, 18.5) * scale, G::pinSize * scale);
        if (body.contains(point)) return Hit{*l.id, true, false};
        return std::nullopt;
    };
    const auto placedHit = [&](const Location& l) {
        const double scale = zoom_ * G::pinScale(false, selectedForPlacement_ == l.id, hoveredId_ == l.id);
        return onPin(l, t.map(G::pinPosition(l, image, view)), scale);
    };
    // Top first: the hovered pin, then the dock, then the others, last drawn first.
    if (hoveredId_ && hoveredId_ != draggingId_)
        for (const Location& l : pins_)
            if (l.id == hoveredId_)
                if (auto hit = placedHit(l)) return hit;
    if (!dock_.isEmpty()) {
        const QRectF dock = G::dockRect(int(dock_.size()), view);
        if (dock.contains(point)) {
            for (int i = 0; i < dock_.size(); ++i) {
                const QPointF slot = dockSlot(i, dock);
                if (dock_[i].id && QRectF(slot - QPointF(15, 18.5), G::pinSize).contains(point))
                    return Hit{*dock_[i].id, false, false};
            }
            return std::nullopt;
        }
    }
    for (auto it = pins_.crbegin(); it != pins_.crend(); ++it)
        if (it->id && it->id != draggingId_)
            if (auto hit = placedHit(*it)) return Hit{hit->id, true, hit->remove};
    return std::nullopt;
}

double WorldMapView::hoverCardShown() const {
    return cardShown_->value();
}

void WorldMapView::setHovered(std::optional<qint64> id) {
    if (id == hoveredId_) return;
    hoveredId_ = id;
    // A card for another pin comes in afresh; leaving a pin fades its card out where it stands.
    if (id && id != cardFor_) cardShown_->set(0.0);
    if (id) cardFor_ = id;
    cardShown_->animateTo(id ? 1.0 : 0.0, Motion::easeInOut(0.15));
    updateCursor();
    canvas_->update();
}

void WorldMapView::updateCursor() {
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (draggingId_)
        shape = Qt::ClosedHandCursor;
    else if (hoveredId_)
        shape = Qt::OpenHandCursor;
    else if (placementMode_ && selectedForPlacement_)
        shape = Qt::CrossCursor;
    canvas_->setCursor(shape);
}

void WorldMapView::press(const QPointF& point) {
    pressed_ = true;
    pressPoint_ = point;
    resetMotion_->stop();
    panAtPress_ = pan_;
    pressHit_ = hitTest(point);
    panning_ = false;
}

void WorldMapView::move(const QPointF& point, Qt::MouseButtons buttons) {
    if (!pressed_ || !(buttons & Qt::LeftButton)) {
        const auto hit = hitTest(point);
        setHovered(hit ? std::optional<qint64>(hit->id) : std::nullopt);
        return;
    }
    if (!draggingId_ && !panning_) {
        if ((point - pressPoint_).manhattanLength() < kDragThreshold) return;
        // A pin under the press moves the pin; anywhere else the map pans.
        if (pressHit_ && !pressHit_->remove) {
            draggingId_ = pressHit_->id;
            dragPlaced_ = pressHit_->placed;
        } else if (hasMap()) {
            panning_ = true;
        }
    }
    if (draggingId_) {
        dragPoint_ = point;
        updateCursor();
    } else if (panning_) {
        pan_ = panAtPress_ + (point - pressPoint_);
    }
    canvas_->update();
}

void WorldMapView::release(const QPointF& point) {
    if (!pressed_) return;
    pressed_ = false;
    if (draggingId_) {
        const qint64 id = *draggingId_;
        draggingId_.reset();
        if (const Location* l = find(id)) {
            const auto position = G::normalizedPoint(point, imageSize(), viewSize(), zoom_, pan_);
            if (position) {
                store(*l, position);
            } else if (dragPlaced_) {
                // Dropped off the picture: the pin goes back to the dock.
                if (selectedForPlacement_ == id) selectedForPlacement_.reset();
                store(*l, std::nullopt);
            }
        }
        const auto hit = hitTest(point);
        hoveredId_ = hit ? std::optional<qint64>(hit->id) : std::nullopt;
        refreshControls();
        return;
    }
    if (panning_) {
        panning_ = false;
        return;
    }
    if (pressHit_) {
        const Hit hit = *pressHit_;
        if (hit.remove) {
            if (const Location* l = find(hit.id)) {
                if (selectedForPlacement_ == hit.id) selectedForPlacement_.reset();
                store(*l, std::nullopt);
            }
            refreshControls();
        } else if (hit.placed) {
            if (placementMode_)
                selectForPlacement(hit.id);
            else
                Q_EMIT locationChosen(hit.id);
        }
        return;
    }
    // A click on the picture places the location chosen for placement; it stays chosen.
    if (!placementMode_ || !selectedForPlacement_ || !hasMap()) return;
    if (!dock_.isEmpty() && G::dockRect(int(dock_.size()), viewSize()).contains(point)) return;
    const auto position = G::normalizedPoint(point, imageSize(), viewSize(), zoom_, pan_);
    if (!position) return;
    if (const Location* l = find(*selectedForPlacement_)) store(*l, position);
}

void WorldMapView::store(Location location, std::optional<QPointF> position) {
    location.mapX = position ? std::optional<double>(position->x()) : std::nullopt;
    location.mapY = position ? std::optional<double>(position->y()) : std::nullopt;
    // A failed save leaves the stored list, so the pin shows where the record still puts it.
    viewModel_.updateLocation(location);
    canvas_->update();
}

void WorldMapView::wheel(const QPointF& point, const QPoint& angle, const QPoint& pixels,
                         Qt::KeyboardModifiers modifiers) {
    if (!hasMap()) return;
    if (modifiers & Qt::ControlModifier) {
        zoomAbout(point, zoom_ * std::pow(2.0, angle.y() / 480.0));
        return;
    }
    const QPointF step = !pixels.isNull() ? QPointF(pixels) : QPointF(angle) / 3.0;
    if (!dock_.isEmpty()) {
        const QRectF dock = G::dockRect(int(dock_.size()), viewSize());
        if (dock.contains(point)) {
            const double content = dock_.size() * G::dockPinSpacing + 2 * G::dockPadding - G::dockPinSpacing +
                                   G::pinSize.width();
            const double room = std::max(0.0, content - dock.width());
            dockScroll_ = std::clamp(
                dockScroll_ - (std::abs(step.x()) > std::abs(step.y()) ? step.x() : step.y()), 0.0, room);
            canvas_->update();
            return;
        }
    }
    resetMotion_->stop();
    pan_ += step;
    canvas_->update();
}

// --- Painting -----------------------------------------------------------------------------------------

void WorldMapView::paintPicture(QPainter& painter) {
    const QRectF fitted = G::fittedImageBounds(imageSize(), viewSize());
    const QTransform t = transform();
    const QRectF visible = t.inverted().mapRect(QRectF(canvas_->rect())).intersected(fitted);
    if (visible.isEmpty()) return;
    const QRectF target = t.mapRect(visible);
    // Source in the full picture's pixels, then the smallest level that still has the shown density.
    const double toPixels = mapSize().width() / fitted.width();
    const QRectF source((visible.topLeft() - fitted.topLeft()) * toPixels, visible.size() * toPixels);
    const double needed = target.width() * canvas_->devicePixelRatioF();
    size_t level = 0;
    while (level + 1 < levels_.size() && source.width() / double(1 << (level + 1)) >= needed) ++level;
    const double shrink = double(levels_[level].width()) / mapSize().width();
    const QRectF levelSource(source.topLeft() * shrink, source.size() * shrink);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !pressed_);
    painter.drawImage(target, levels_[level], levelSource);
}

void WorldMapView::paintCanvas(QPainter& painter) {
    painter.fillRect(canvas_->rect(), canvas_->palette().color(QPalette::Window));
    if (!hasMap()) return;
    paintPicture(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform t = transform();
    const QSizeF image = imageSize(), view = viewSize();
    const auto drawPin = [&](const Location& l, const QPointF& at, double scale, const PinLook& look) {
        painter.save();
        painter.translate(at);
        painter.scale(scale, scale);
        paintLocationPin(&painter, l, look);
        painter.restore();
    };
    const auto lookOf = [&](const Location& l) {
        return PinLook{hoveredId_ == l.id, selectedForPlacement_ == l.id, false, placementMode_};
    };
    const Location* hoveredPin = nullptr;
    for (const Location& l : pins_) {
        if (l.id == draggingId_) continue;
        if (l.id == hoveredId_) {
            hoveredPin = &l;
            continue;
        }
        drawPin(l, t.map(G::pinPosition(l, image, view)), zoom_, lookOf(l));
    }
    if (!dock_.isEmpty()) {
        const QRectF dock = G::dockRect(int(dock_.size()), view);
        painter.setPen(QPen(Theme::Colors::sepia.color(0.3), 1));
        painter.setBrush(Theme::Colors::parchment.color(0.85));
        painter.drawRoundedRect(dock.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(dock, 10, 10);
        painter.setClipPath(clip);
        for (int i = 0; i < dock_.size(); ++i) {
            const QPointF slot = dockSlot(i, dock);
            if (dock_[i].id == draggingId_ || slot.x() < dock.left() - 30 || slot.x() > dock.right() + 30)
                continue;
            drawPin(dock_[i], slot, 1, lookOf(dock_[i]));
        }
        painter.restore();
    }
    if (hoveredPin)
        drawPin(*hoveredPin, t.map(G::pinPosition(*hoveredPin, image, view)), zoom_, lookOf(*hoveredPin));
    if (markedId_)
        if (const auto at = pinPoint(*markedId_)) {
            painter.setPen(QPen(Theme::Colors::gold.color(), 3));
            painter.setBrush(Theme::Colors::gold.color(0.15));
            painter.drawEllipse(*at - QPointF(0, 3.5 * zoom_), 26, 26);
        }
    if (draggingId_)
        if (const Location* l = find(*draggingId_))
            drawPin(*l, dragPoint_, 1, PinLook{false, false, true, false});
    if (cardFor_ && !draggingId_ && cardShown_->value() > 0)
        if (const Location* l = find(*cardFor_))
            if (const auto at = pinPoint(*l->id)) {
                painter.setOpacity(std::min(1.0, cardShown_->value()));
                const QSizeF size = hoverCardSize(*l);
                QPointF topLeft = *at + QPointF(0, -55) - QPointF(size.width() / 2, size.height() / 2);
                topLeft.setX(std::clamp(topLeft.x(), 4.0, std::max(4.0, view.width() - size.width() - 4)));
                topLeft.setY(std::clamp(topLeft.y(), 4.0, std::max(4.0, view.height() - size.height() - 4)));
                const qreal ratio = canvas_->devicePixelRatioF();
                const QImage picture = PortraitCache::shared().portrait(LocationCard::leadPicture(*l),
                                                                        (QSizeF(48, 48) * ratio).toSize());
                paintHoverCard(&painter, topLeft, *l, picture);
                painter.setOpacity(1);
            }
}

}  // namespace quillory
