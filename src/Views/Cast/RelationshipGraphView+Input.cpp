/*
 * Turns pointer, wheel, pinch and key events on the canvas into changes of the node positions, the
 * viewport, the hover and the keyboard's current node. A press decides nothing by itself: moves
 * beyond a threshold make it a node drag or a pan, and a release without either counts as a click.
 * Hit tests run in model coordinates, so view points go through viewport_ first. The wheel, the
 * pinch and revealNode() stop a running viewport motion before they move the view and then call
 * viewportChanged(), while a pan drag moves only the tooltip and repaints.
 */
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <cmath>

#include "ViewModels/CastArea.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/Graph/GraphInput.h"
#include "Views/Cast/Graph/NodeHoverEases.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PaintedBoard.h"

// The pointer, the wheel, the pinch and the keys on the graph's canvas.
namespace quillory {

using namespace Graph;

namespace {

// Both thresholds are measured between view points, so the hand travels equally far at any zoom. A
// move of 5.9 on a node still leaves a click, one of 6 starts the drag.
constexpr double nodeDragThreshold = 6;
constexpr double panThreshold = 8;

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

}  // namespace

// Collects hits in the order of characters(), which is also the order the nodes are painted in, so
// the last entry is the topmost. The orphan flag is passed as false: dimmed nodes can still be
// hit.
QList<qint64> RelationshipGraphView::nodesAt(QPointF view) const {
    QList<qint64> found;
    if (viewModel_.characters().isEmpty()) return found;
    const QPointF model = viewport_.modelPoint(view);
    const GraphVisibility visibility(viewModel_.characters(), viewModel_.relationships(),
                                     {viewModel_.selectedGroupFilter(), false, false});
    const double radius = CharacterNodeView::avatarSize / 2.0;
    for (const Character& c : viewModel_.characters()) {
        if (!c.id || !visibility.isNodeVisible(*c.id)) continue;
        const auto at = positions_.constFind(*c.id);
        if (at == positions_.cend()) continue;
        // The avatar is centred on the position; the name hangs below it.
        const QPointF avatar = *at;
        const QRectF name(avatar.x() - CharacterNodeView::nameWidth / 2.0, avatar.y() + radius,
                          CharacterNodeView::nameWidth,
                          CharacterNodeView::nodeSize().height() - CharacterNodeView::hoverMargin -
                              CharacterNodeView::avatarSize);
        // The avatar counts as a circle, so the corners of its square miss, while the name counts
        // as a full box.
        if (distance(model, avatar) <= radius || name.contains(model)) found.append(*c.id);
    }
    return found;
}

std::optional<qint64> RelationshipGraphView::nodeAt(QPointF view) const {
    const QList<qint64> under = nodesAt(view);
    if (under.isEmpty()) return std::nullopt;
    // The hovered node lies on top; else the last drawn.
    if (hoveredNode_ && under.contains(*hoveredNode_)) return *hoveredNode_;
    return under.last();
}

// Keeps the node's position at the press, because drag() adds the whole translation to it and
// cancelPress() returns to it.
void RelationshipGraphView::canvasPressed(QPointF at) {
    Press p;
    p.at = at;
    p.node = nodeAt(at);
    if (p.node) p.nodeStart = positions_.value(*p.node);
    press_ = p;
}

void RelationshipGraphView::canvasMoved(QPointF at, Qt::MouseButtons buttons) {
    if (buttons & Qt::LeftButton)
        drag(at);
    else
        hover(at);
}

void RelationshipGraphView::drag(QPointF at) {
    if (!press_) return;
    const QPointF translation = at - press_->at;
    if (press_->node) {
        // The threshold is asked only until the drag has begun. After that the node follows the
        // hand even back to within 6 of the press.
        if (!press_->dragging && distance(at, press_->at) < nodeDragThreshold) return;
        press_->dragging = true;
        // Computed from the start position and the full translation, not from the last step, so
        // repeated moves add up no error.
        positions_.insert(*press_->node, viewport_.dragged(*press_->nodeStart, translation));
        refreshLines();
    } else {
        if (!press_->panning && distance(at, press_->at) < panThreshold) return;
        if (!press_->panning) {
            // The hand takes the plane from where it is shown.
            stopViewportMotion();
            viewport_.startPan();
        }
        press_->panning = true;
        viewport_.panTo(translation);
        // The card hangs over a point of the plane and has to be placed again whenever the plane
        // moves.
        showTooltip();
    }
    canvas_->update();
}

void RelationshipGraphView::canvasReleased(QPointF at) {
    if (!press_) return;
    // The press is copied and cleared first, so saving, focusing or opening the panel runs with no
    // press pending.
    const Press done = *press_;
    press_.reset();
    if (done.dragging) {
        // Positions are saved once, when the drag ends, rather than on each move.
        savePositions();
        return;
    }
    if (done.panning) {
        viewport_.endPan();
        // What shows is already right; only the picture goes.
        panPicture_ = {};
        return;
    }
    // A press that hit a node never falls through to the lines, even where a line passes under it.
    if (done.node) {
        for (const Character& c : viewModel_.characters())
            if (c.id == done.node) return focusOn(c);
        return;
    }
    if (const EdgeLine* line = lineTargetAt(lines_, viewport_.modelPoint(at)))
        openEditPanel(line->relationship, std::nullopt);
}

// Escape while the button is down: the node or the plane goes back to where the press found it, and
// the rest of the drag moves nothing.
void RelationshipGraphView::cancelPress() {
    // Needs a press, which canvasKey() checks before the call. If the threshold was not passed
    // yet, only the press is dropped, and the later release is no click.
    const Press cancelled = *press_;
    press_.reset();
    if (cancelled.dragging) {
        // Both values are set here: dragging is turned on only for a press with a node, and
        // canvasPressed() stores nodeStart together with the node.
        positions_.insert(*cancelled.node, *cancelled.nodeStart);
        refreshLines();
    } else if (cancelled.panning) {
        viewport_.pan = viewport_.panStart;
        viewport_.endPan();
        panPicture_ = {};
        viewportChanged();
    }
    canvas_->update();
}

// Takes the pointer's view point, or none to clear the hover. The point is stored before the early
// return below, since keyboardMenu() may need it even when the node and the pair stay the same.
void RelationshipGraphView::hover(std::optional<QPointF> at) {
    hoverViewPoint_ = at;
    std::optional<qint64> node;
    std::optional<PairKey> pair;
    if (at) {
        node = nodeAt(*at);
        pair = nearestPairKey(lines_, viewport_.modelPoint(*at));
    }
    // Most of the cost is avoided here: a pointer moving within the same target causes no repaint.
    if (node == hoveredNode_ && pair == hoveredPair_) return;
    hoveredNode_ = node;
    hoveredPair_ = pair;
    nodeHover_->setHovered(node);
    showTooltip();
    canvas_->update();
}

void RelationshipGraphView::canvasWheel(QWheelEvent* event) {
    stopViewportMotion();
    if (event->modifiers() & Qt::ControlModifier) {
        const std::optional<double> factor = wheelZoomFactor(wheelDelta(*event));
        if (factor && viewport_.applyZoom(*factor, event->position())) viewportChanged();
    } else {
        // Pixel deltas are used as they come. Otherwise one notch of 120 moves the plane by 40,
        // and the division is in floating point, so a fine step of 15 still gives 5.
        const QPointF step = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                           : QPointF(event->angleDelta()) / 120 * 40;
        if (step.isNull()) return;
        viewport_.pan += step;
        viewport_.endPan();
        viewportChanged();
    }
    event->accept();
}

bool RelationshipGraphView::canvasGesture(QNativeGestureEvent* gesture) {
    switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            stopViewportMotion();
            // The product starts at 1 with each pinch: two steps of 0.1 give 1.1 and then 1.21.
            pinchValue_ = 1;
            viewport_.endPinch();
            break;
        case Qt::ZoomNativeGesture:
            // Qt reports each step's change; the viewport follows the running product.
            pinchValue_ *= 1 + gesture->value();
            viewport_.pinch(pinchValue_);
            viewportChanged();
            break;
        case Qt::EndNativeGesture:
            viewport_.endPinch();
            break;
        default:
            break;
    }
    return true;
}

bool RelationshipGraphView::canvasContextMenu(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse)
        showContextMenu(event->pos(), event->globalPos());
    else
        keyboardMenu();
    return true;
}

bool RelationshipGraphView::canvasKey(QKeyEvent* event) {
    // Keypad keys carry their own modifier and are let through. With Ctrl, Shift or Alt the key is
    // left unhandled here.
    if (event->modifiers() & ~Qt::KeypadModifier) return false;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // Escape first cancels a press and leaves the board only when there is none.
        if (!press_) return leaveBoard(canvas_);
        cancelPress();
        return true;
    }
    // While the button is down the other keys do nothing, so the current node cannot change during
    // a drag.
    if (press_) return false;
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            moveCurrent(key);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // As a click on the node; an empty graph has nothing to open.
            keepCurrent();
            for (const Character& c : viewModel_.characters())
                if (currentNode_ && c.id == currentNode_) {
                    focusOn(c);
                    break;
                }
            return true;
        default:
            return false;
    }
}

// Applies the same visibility as nodesAt() and also requires a position, so callers may look up
// positions_ for each id returned.
QList<qint64> RelationshipGraphView::shownNodes() const {
    QList<qint64> shown;
    const QList<Character>& characters = viewModel_.characters();
    if (characters.isEmpty()) return shown;
    const GraphVisibility visibility(characters, viewModel_.relationships(),
                                     {viewModel_.selectedGroupFilter(), false, false});
    for (const Character& c : characters)
        if (c.id && positions_.contains(*c.id) && visibility.isNodeVisible(*c.id)) shown.append(*c.id);
    return shown;
}

// Afterwards currentNode_ is a shown node, or empty when none is shown. It is called before each
// use because a filter or a deletion may have removed the node since.
void RelationshipGraphView::keepCurrent() {
    const QList<qint64> shown = shownNodes();
    if (currentNode_ && shown.contains(*currentNode_)) return;
    currentNode_ = shown.isEmpty() ? std::nullopt : std::optional<qint64>(shown.first());
}

void RelationshipGraphView::moveCurrent(int key) {
    keepCurrent();
    if (!currentNode_) return;
    const QPointF from = positions_.value(*currentNode_);
    std::optional<qint64> best;
    double bestScore = 0;
    for (qint64 id : shownNodes()) {
        if (id == *currentNode_) continue;
        const std::optional<double> score = towardScore(key, from, positions_.value(id));
        if (!score) continue;
        // The lowest score wins. The comparison is strict, so on a tie the node earlier in
        // characters() stays.
        if (!best || *score < bestScore) best = id, bestScore = *score;
    }
    if (!best) return;
    currentNode_ = best;
    revealNode(*best);
    canvas_->update();
}

// Moves the view by the smallest shift that brings the avatar and the name into the area free of
// the toolbars.
void RelationshipGraphView::revealNode(qint64 characterId) {
    const std::optional<QPointF> at = nodeViewPoint(characterId);
    if (!at) return;
    // The node's sizes are in model units and the rectangles below in view units, hence the zoom
    // factor.
    const double z = viewport_.zoom;
    const double radius = CharacterNodeView::avatarSize / 2.0 * z;
    const double below = (CharacterNodeView::nodeSize().height() - CharacterNodeView::hoverMargin -
                          CharacterNodeView::avatarSize / 2.0) *
                         z;
    const QRectF node(at->x() - std::max(radius, CharacterNodeView::nameWidth / 2.0 * z), at->y() - radius,
                      2 * std::max(radius, CharacterNodeView::nameWidth / 2.0 * z), radius + below);
    const QSizeF usable = viewport_.usable();
    const QRectF free(GraphViewport::chromeInsetSide, viewport_.topInset, usable.width(), usable.height());
    QPointF shift;
    // If the free area starts at 20 and the node at 5, the shift is 15. When both sides stick out,
    // the left one wins, as the top does below.
    if (node.left() < free.left())
        shift.rx() = free.left() - node.left();
    else if (node.right() > free.right())
        shift.rx() = free.right() - node.right();
    if (node.top() < free.top())
        shift.ry() = free.top() - node.top();
    else if (node.bottom() > free.bottom())
        shift.ry() = free.bottom() - node.bottom();
    // A node already in view leaves a running viewport motion alone.
    if (shift.isNull()) return;
    stopViewportMotion();
    viewport_.pan += shift;
    viewport_.endPan();
    viewportChanged();
}

void RelationshipGraphView::keyboardMenu() {
    // The current node's menu while the keyboard is on the graph; else at the pointer or the centre.
    keepCurrent();
    const std::optional<QPointF> node =
        canvas_->hasFocus() && currentNode_ ? nodeViewPoint(*currentNode_) : std::nullopt;
    const QPointF at =
        node.value_or(hoverViewPoint_.value_or(QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0)));
    // Only the point is passed on: makeContextMenu() finds again what lies there.
    showContextMenu(at, canvas_->mapToGlobal(at.toPoint()));
}

}  // namespace quillory
