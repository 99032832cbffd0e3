#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "ViewModels/CastArea.h"
#include "Views/Cast/Graph/GraphViewport.h"
#include "Views/Cast/Graph/PairGroups.h"
#include "Views/Components/PanZoomCanvas.h"

class QAbstractButton;
class QLabel;
class QMenu;
class QPushButton;
class QStackedLayout;

namespace quillory {

namespace Motion {
class Animation;
class Curve;
}  // namespace Motion
class CharacterFocusView;
class MovingPictures;
class RelationshipTooltip;
namespace Decor {
class SegmentedControl;
}
namespace Graph {
class NodeHoverEases;
}

// The relationship graph: every character a node, every relationship a line, on a plane the writer
// zooms, pans and rearranges. Dragged positions are kept per book and layout mode; zoom and pan
// never are, so every showing starts fitted.
class RelationshipGraphView : public QWidget, private PanZoomCanvas::Owner {
    Q_OBJECT

  public:
    explicit RelationshipGraphView(CastArea& viewModel, QWidget* parent = nullptr);
    ~RelationshipGraphView() override;
    // A node's name cut short under its avatar shows whole on hover.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The area the graph is drawn on (the toolbars and the legend float over it).
    QWidget* canvas() const;
    const Graph::GraphViewport& viewport() const { return viewport_; }
    // Where the nodes are drawn now; while a layout change moves them, part of the way.
    const Graph::Positions& nodePositions() const { return positions_; }
    // Where the nodes are going (where they are, once nothing moves).
    const Graph::Positions& nodeTargets() const;
    // Whether a layout change, zoom or fit is under way: the lines are then drawn in draft.
    bool isMoving() const;
    const QList<double>& ringRadii() const { return ringRadii_; }
    const QList<Graph::GroupCluster>& groupClusters() const { return clusters_; }
    // The lines as drawn now.
    const QList<Graph::EdgeLine>& lines() const { return lines_; }
    std::optional<Graph::PairKey> hoveredPair() const { return hoveredPair_; }
    std::optional<qint64> hoveredNode() const { return hoveredNode_; }
    // How far a node is into its hovered look: 0 at rest, 1 hovered.
    double nodeHover(qint64 characterId) const;
    // The view point of a character's node centre.
    std::optional<QPointF> nodeViewPoint(qint64 characterId) const;
    // The node the keyboard is on: ringed while the canvas holds the keyboard; the arrows move it,
    // Return focuses its character, the menu key opens its menu.
    std::optional<qint64> currentNode() const { return currentNode_; }

    void zoomIn();
    void zoomOut();
    void resetViewport();
    // The writer's fit: every shown node inside the free part, however small that makes them.
    void fitToView();
    // Forgets the saved arrangement of this book and mode and lays the mode out afresh.
    void resetLayout();

    // Paints the graph under the current viewport (the canvas's own painting; also for measuring).
    void paintGraph(QPainter& painter) const;
    // The cross-fade between the graph and a character's focus chart, while it runs.
    MovingPictures* focusFade() const { return focusFade_; }
    // Whether a background drag is being drawn from a kept picture (for tests and measuring).
    bool isPanningFromPicture() const { return !panPicture_.image.isNull(); }

    // The context menu for a view point: the node menu for a shown node within 30 model units, else
    // the edge menu of the hovered pair; none when neither. Owned by the caller.
    QMenu* makeContextMenu(QPointF viewPoint);

  private:
    void buildOverlays();
    void refresh();
    void refreshLines();
    void refreshToolbars();
    void placeOverlays();
    void appear();
    // Lays the mode out; `moving` carries the nodes from where they are to their new places.
    void initPositions(bool moving = false);
    void savePositions() const;
    // The graph's own fit after a new layout: it keeps the names readable.
    void fitAutomatically();
    // Moves zoom and pan to `target` along `curve` (at once under less motion).
    void moveViewport(const Graph::GraphViewport& target, const Motion::Curve& curve);
    void stopViewportMotion();
    QString positionsKey() const;
    std::optional<QRectF> contentBounds() const;
    void viewportChanged();

    // The canvas's painting and input.
    void paintCanvas(QPainter& painter) override { paintGraph(painter); }
    void canvasPressed(QPointF at) override;
    void canvasMoved(QPointF at, Qt::MouseButtons buttons) override;
    void canvasReleased(QPointF at) override;
    void canvasLeft() override { hover(std::nullopt); }
    // Ctrl+wheel zooms about the pointer; the plain wheel scrolls the plane.
    void canvasWheel(QWheelEvent* event) override;
    void canvasResized() override;
    void canvasShown() override;
    bool canvasContextMenu(QContextMenuEvent* event) override;
    bool canvasKey(QKeyEvent* event) override;
    bool canvasGesture(QNativeGestureEvent* gesture) override;
    void drag(QPointF at);
    void cancelPress();
    void hover(std::optional<QPointF> at);
    // From the keyboard: at the pointer while it is over the graph, else at the centre.
    void keyboardMenu();
    void showContextMenu(QPointF viewPoint, QPoint globalPos);
    QMenu* nodeMenu(const Character& character);
    QMenu* edgeMenu(const Graph::PairKey& key);
    void confirmDelete(const Relationship& relationship);
    std::optional<qint64> nodeAt(QPointF view) const;
    // The nodes shown now (the group filter hides, the orphan filter only dims), in drawing order.
    QList<qint64> shownNodes() const;
    // Keeps the current node among the shown ones: the first shown when it is not.
    void keepCurrent();
    // The nearest shown node in the arrow's direction becomes current, scrolled into the free part.
    void moveCurrent(int key);
    void revealNode(qint64 characterId);
    void paintCurrent(QPainter& painter) const;
    // Every shown node whose avatar or name lies under `view`, in drawing order (nodes overlap while
    // they move).
    QList<qint64> nodesAt(QPointF view) const;
    // `area` is the part of the view the painter covers.
    void paintScene(QPainter& painter, const QColor& background, const QRectF& area) const;
    // The faction outlines, the role rings and the lines: what lies under the nodes.
    // Only what crosses `shown` (in model units) is drawn.
    void paintGround(QPainter& painter, const QColor& background, const QRectF& shown) const;
    void paintBackdrop(QPainter& painter, const QColor& background) const;
    // `lines` from `from` to before `to`; in draft while `moving`.
    void paintLines(QPainter& painter, const QColor& background, const QList<Graph::EdgeLine>& lines,
                    qsizetype from, qsizetype to, bool moving, const QRectF& shown) const;
    // The lines between the nodes at `positions`, as drawn.
    QList<Graph::EdgeLine> linesAt(const Graph::Positions& positions) const;
    // While something moves, draws a few more lines of the picture of what lies under the nodes where the
    // motion ends; once it ends, the frame copies it instead of stroking every smoothed line.
    void prepareRestingGround(const QPainter& painter, const QColor& background) const;
    void drawRestingStep(const QColor& background, qsizetype lines) const;
    // False when nothing kept matches what is to be drawn; `base` is the painter's transform before the
    // graph's own.
    bool drawRestingGround(QPainter& painter, const QTransform& base, const QColor& background) const;
    // Copies what lies under the nodes from the picture of the zoom step under way, made when needed;
    // false when the step spans too many zooms for one picture.
    bool drawGroundPicture(QPainter& painter, const QColor& background) const;
    void showTooltip();

    // Where the relationship editing opens: a line's relationship, or a new one.
    void openEditPanel(std::optional<Relationship> existing, std::optional<qint64> preselectedA);
    void focusOn(const Character& character);
    void clearFocus();

    CastArea& viewModel_;
    QStackedLayout* stack_;
    PanZoomCanvas* canvas_;
    QPointer<CharacterFocusView> focus_;
    MovingPictures* focusFade_ = nullptr;
    // Shows `page` in place of the current one, cross-fading on the focus spring.
    void switchTo(QWidget* page);

    Graph::GraphViewport viewport_;
    Graph::Positions positions_;
    // A layout change in motion: the nodes go from `layoutFrom_` to `layoutTo_`.
    Motion::Animation* layoutMotion_ = nullptr;
    Graph::Positions layoutFrom_;
    Graph::Positions layoutTo_;
    // A fit, reset or zoom step in motion.
    Motion::Animation* viewMotion_ = nullptr;
    double zoomFrom_ = 1, zoomTo_ = 1;
    QPointF panFrom_, panTo_;
    QList<double> ringRadii_;
    QList<Graph::GroupCluster> clusters_;
    QList<Graph::PairGroup> pairGroups_;
    QList<Graph::EdgeLine> lines_;
    std::optional<Graph::PairKey> hoveredPair_;
    std::optional<qint64> hoveredNode_;
    std::unique_ptr<Graph::NodeHoverEases> nodeHover_;
    // Repaints the part of the canvas a node covers at its largest.
    void updateNode(qint64 characterId);
    std::optional<QPointF> hoverViewPoint_;
    std::optional<qint64> contextMenuCharacterId_;
    std::optional<qint64> currentNode_;

    // What the last refresh saw, to tell which change arrived.
    qsizetype characterCount_ = -1;
    qsizetype relationshipCount_ = -1;
    std::optional<CastArea::RelationshipLayoutMode> mode_;
    QList<std::optional<QString>> primaryGroups_;
    std::optional<qint64> bookId_;
    bool appeared_ = false;

    // The press in progress.
    struct Press {
        QPointF at;
        std::optional<qint64> node;
        std::optional<QPointF> nodeStart;
        bool dragging = false;
        bool panning = false;
    };
    std::optional<Press> press_;
    double pinchValue_ = 1;
    // While the plane is dragged only the pan changes: the graph drawn once around the view is moved
    // instead of stroking every line again each frame.
    struct PanPicture {
        QImage image;
        QRectF area;  // in view coordinates at the pan it was drawn at
        QPointF pan;
        double zoom = 0;
        QSizeF size;
        QRgb background = 0;
    };
    mutable PanPicture panPicture_;
    // While a zoom step moves, the lines would be stroked again at every frame: what lies under the
    // nodes is drawn once, at the zoom the step began at, over every view the step passes, and
    // stretched as the nodes are.
    struct GroundPicture {
        QImage image;
        QRectF area;  // in model units
        double zoomFrom = 0;
        double zoomTo = 0;
        QPointF panFrom;
        QPointF panTo;
        QSizeF size;
        QRgb background = 0;
        std::optional<Graph::PairKey> hoveredPair;
    };
    mutable GroundPicture groundPicture_;
    struct RestingGround {
        QImage image;
        PanZoom view;
        qreal ratio = 1;
        QRgb background = 0;
        std::optional<Graph::PairKey> hoveredPair;
        quint64 revision = 0;
        QList<Graph::EdgeLine> lines;
        QList<Graph::GroupCluster> clusters;
        QList<double> ringRadii;
        qsizetype drawn = -1;  // lines drawn so far; -1 before the outlines and rings
        int framesLeft = 1;
    };
    mutable RestingGround resting_;
    // Counts the changes of what the lines are drawn from, other than the nodes' motion.
    quint64 restingRevision_ = 0;
    // The length of the motion started last.
    int motionMs_ = 0;

    QWidget* leading_ = nullptr;
    QWidget* trailing_ = nullptr;
    QWidget* legend_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QPushButton* addRelationship_ = nullptr;
    Decor::SegmentedControl* layoutPicker_ = nullptr;
    QAbstractButton* zoomIn_ = nullptr;
    QAbstractButton* zoomOut_ = nullptr;
    QPushButton* readout_ = nullptr;
    QPointer<RelationshipTooltip> tooltip_;
};

}  // namespace quillory
