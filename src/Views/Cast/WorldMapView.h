#pragma once

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Models/Location.h"
#include "Views/Components/PanZoom.h"
#include "Views/Components/PanZoomCanvas.h"

class QFrame;
class QLabel;
class QListView;
class QPushButton;
class QTimer;

namespace quillory {

class CastArea;
class EmptyState;
namespace Motion {
class Animation;
template <typename T>
class Tween;
}  // namespace Motion
class FilterPopoverView;
class MapLegendView;
struct PinLook;
struct PinPose;
class PlacementRowModel;

// The selected manuscript's world map: the picture under one zoom-and-pan transform with a pin for
// every placed location, a dock of the unplaced ones to drag onto it, hover cards, a legend, a type
// filter and a placement mode that places the chosen location where the map is clicked. Positions
// are the location records' own: a move stores the location through the view model with only its map
// position changed, and a pin is always drawn where the stored record puts it.
class WorldMapView : public QWidget, private PanZoomCanvas::Owner {
    Q_OBJECT
  public:
    explicit WorldMapView(CastArea& viewModel, QWidget* parent = nullptr);
    ~WorldMapView() override;

    QWidget* canvas() const;
    std::optional<qint64> manuscriptId() const { return manuscriptId_; }
    bool hasMap() const { return !levels_.empty(); }
    QSize mapSize() const;
    double zoom() const { return view_.zoom; }
    QPointF pan() const { return view_.pan; }
    // Springs back to the whole picture.
    void resetView();
    bool isPlacementMode() const { return placementMode_; }
    void setPlacementMode(bool on);
    std::optional<qint64> selectedForPlacement() const { return selectedForPlacement_; }
    void selectForPlacement(qint64 locationId);
    QSet<LocationType> shownTypes() const { return shownTypes_; }
    void setShownTypes(const QSet<LocationType>& types);
    std::optional<qint64> hoveredLocation() const { return hoveredId_; }
    // How far the hover card has faded in, 0 to 1.
    double hoverCardShown() const;
    std::optional<qint64> draggingLocation() const { return draggingId_; }
    // Where a location's pin is on the canvas now: its placed pin, else its dock slot; none when hidden.
    std::optional<QPointF> pinPoint(qint64 locationId) const;
    // A canvas point of the picture at map position (x, y) under the current zoom and pan.
    QPointF canvasPoint(double x, double y) const;
    // Marks the pin for a moment ("View on Map").
    void markPin(qint64 locationId);
    std::optional<qint64> markedPin() const { return markedId_; }
    MapLegendView* legend() const { return legend_; }
    // The scale pin `locationId` is drawn at now (before the zoom): its look's, or on the way to it
    // while it springs after a change of hover, selection or drag.
    double pinScaleShown(qint64 locationId) const;

    // Stores `file` as this manuscript's map off the GUI thread; a refusal goes to the message bar.
    void chooseMapFile(const QString& file);
    // A load or store is running.
    bool isBusy() const { return busy_ > 0; }

  protected:
    // The hover card's name and description, cut short on it, show whole on hover of the card.
    bool eventFilter(QObject* watched, QEvent* event) override;

  Q_SIGNALS:
    // A pin was clicked outside placement mode.
    void locationChosen(qint64 locationId);
    // A load or store finished (tests wait for it).
    void mapSettled();

  private:
    struct Hit {
        qint64 id;
        bool placed;
        bool remove;  // on the remove badge
    };
    using Levels = std::vector<QImage>;

    QWidget* buildToolbar();
    QWidget* buildPrompt();
    QWidget* buildPanel();
    void followManuscript();
    void showLevels(std::shared_ptr<const Levels> levels);
    void refresh();
    void refreshControls();
    void layoutOverlays();

    const QList<Location>& locations() const;
    const Location* find(qint64 id) const;
    QSizeF viewSize() const;
    QSizeF imageSize() const;
    // The zoom and pan over the canvas at the size it has now.
    PanZoom panZoom() const;
    QTransform transform() const;
    std::optional<Hit> hitTest(const QPointF& point) const;
    QPointF dockSlot(int index, const QRectF& dock) const;
    void zoomAbout(const QPointF& point, double zoom);
    void store(Location location, std::optional<QPointF> position);
    void setHovered(std::optional<qint64> id);
    // The hover of what lies under the pointer resting at `point`.
    void hoverUnderPointer(const QPointF& point);
    // Whether the pointer at `point` keeps the hovered pin's card: on the card or on its way there.
    bool keepsCard(const QPointF& point) const;
    void updateCursor();
    // What pin `id` shows of the hover, the selection and a drag now.
    PinLook pinLookOf(qint64 id) const;
    // Starts each pin whose look changed springing to its new pose.
    void followPinLooks();
    // The pose of a pin springing between looks, null for a pin at rest in its look.
    const PinPose* pinPoseOf(qint64 id) const;

    void paintPicture(QPainter& painter);
    // The hover card on the canvas while it shows, with its location.
    std::optional<std::pair<QRectF, const Location*>> hoverCard() const;
    void paintHoverCardLayer(QPainter& painter);
    // The canvas's painting and input.
    void paintCanvas(QPainter& painter) override;
    void canvasPressed(QPointF point) override;
    void canvasMoved(QPointF point, Qt::MouseButtons buttons) override;
    void canvasReleased(QPointF point) override;
    void canvasLeft() override;
    void canvasWheel(QWheelEvent* event) override;
    void canvasResized() override { layoutOverlays(); }
    // Ctrl+0 and the zoom keys, from the focused canvas only.
    bool canvasKey(QKeyEvent* event) override;
    bool canvasGesture(QNativeGestureEvent* gesture) override;

    CastArea& viewModel_;
    PanZoomCanvas* canvas_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* placeButton_ = nullptr;
    QPushButton* filterButton_ = nullptr;
    QFrame* toolbarDivider_ = nullptr;
    QPushButton* uploadButton_ = nullptr;
    EmptyState* prompt_ = nullptr;
    QPushButton* promptUpload_ = nullptr;
    QLabel* readyToPlace_ = nullptr;
    QLabel* noBookNote_ = nullptr;
    QLabel* mapNote_ = nullptr;
    // Over the canvas and its floating toolbar: the hover card is drawn above both.
    QWidget* cardLayer_ = nullptr;
    MapLegendView* legend_ = nullptr;
    QPointer<FilterPopoverView> filter_;
    QWidget* panel_ = nullptr;
    QLabel* panelHint_ = nullptr;
    QListView* panelList_ = nullptr;
    PlacementRowModel* panelRows_ = nullptr;
    QTimer* markTimer_ = nullptr;

    std::optional<qint64> manuscriptId_;
    Levels levels_;  // the picture, then halves down to about a screen
    int loadSerial_ = 0;
    int busy_ = 0;

    // Zoom, pan and where a pan of the picture started; its size is read from the canvas where used.
    PanZoom view_;
    // The hover card of `cardFor_` fading in and out (0.15 s).
    std::optional<qint64> cardFor_;
    std::unique_ptr<Motion::Tween<double>> cardShown_;
    // The legend springing open or closed, from the place it showed at to the one it goes to.
    Motion::Animation* legendMotion_ = nullptr;
    QRect legendFrom_;
    QRect legendTo_;
    QRect legendNow_;
    // The reset's spring back to the whole picture, from the zoom and pan it started at.
    Motion::Animation* resetMotion_ = nullptr;
    double zoomFrom_ = 1.0;
    QPointF panFrom_;
    bool placementMode_ = false;
    std::optional<qint64> selectedForPlacement_;
    QSet<LocationType> shownTypes_;
    std::optional<qint64> hoveredId_;
    std::optional<qint64> markedId_;
    // The pins whose looks changed, each springing to the pose of its look (response 0.2 s for the
    // drag and the selection, 0.15 s for the hover).
    struct PinSpring;
    std::map<qint64, std::unique_ptr<PinSpring>> pinSprings_;
    double dockScroll_ = 0;
    QList<Location> pins_;  // drawn on the picture
    QList<Location> dock_;  // waiting to be placed

    // The gesture under way: a press becomes a pin drag or a pan once it moves 4 px.
    bool pressed_ = false;
    QPointF pressPoint_;
    std::optional<Hit> pressHit_;
    bool panning_ = false;
    std::optional<qint64> draggingId_;
    bool dragPlaced_ = false;
    QPointF dragPoint_;
};

}  // namespace quillory
