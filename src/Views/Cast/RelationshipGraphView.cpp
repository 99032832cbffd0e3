/*
 * Keeps a pan and zoom graph of characters and their relationships in step with the view model. A
 * change to a watched field runs refresh(), which compares the new data with what it last stored
 * and chooses between a jump, an animated move or no new layout. initPositions() computes an
 * automatic arrangement, lays saved places over it and fills positions_, from which refreshLines()
 * derives the drawn lines. No layout happens until appear() has run once, because the plane is
 * sized from the shown canvas. Two animations write into shared state, one into positions_ and one
 * into viewport_, so code that sets either directly stops its animation first. A stack swaps the
 * canvas for a single character's page and back, with a cross-fade.
 */
#include "Views/Cast/RelationshipGraphView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QToolTip>
#include <cmath>

#include "ViewModels/CastArea.h"
#include "ViewModels/FieldWatch.h"
#include "Views/Cast/CharacterFocusView.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/Graph/NodeHoverEases.h"
#include "Views/Cast/Graph/NodePositionStore.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Cast/RelationshipTooltip.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/Motion.h"
#include "Views/Components/MovingPictures.h"
#include "Views/Components/PaintedBoard.h"
#include "Views/Components/PortraitCache.h"

namespace quillory {

using namespace Graph;
using Mode = CastArea::RelationshipLayoutMode;
using Field = CastArea::Field;

bool RelationshipGraphView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The current node is ringed only while the graph holds the keyboard.
        keepCurrent();
        canvas_->update();
    }
    // Only tooltip requests on the canvas are handled below; focus changes also leave here, so the
    // base class still sees them.
    if (watched != canvas_ || event->type() != QEvent::ToolTip) return QWidget::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Every cut name under the pointer: moving nodes may lie over each other.
    const QList<qint64> under = nodesAt(help->pos());
    QStringList names;
    // Walking the character list gives the names in list order, whatever order the hit test
    // returns. A character without an id is passed over, as nodes are keyed by id.
    for (const Character& c : viewModel_.characters())
        if (c.id && under.contains(*c.id) && CharacterNodeView::nameIsCut(c.name)) names.append(c.name);
    if (!names.isEmpty()) {
        showWholeTip(help->globalPos(), names.join(u'\n'), canvas_);
        return true;
    }
    // With no cut name under the pointer, a tip left from another node must go. Returning true
    // consumes the request, so no default tooltip handling follows.
    QToolTip::hideText();
    return true;
}

RelationshipGraphView::RelationshipGraphView(CastArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("relationshipGraphView"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    canvas_ = new PanZoomCanvas(*this, this);
    canvas_->setObjectName(QStringLiteral("relationshipGraphCanvas"));
    canvas_->setAttribute(Qt::WA_AcceptTouchEvents);
    canvas_->setAccessibleName(QStringLiteral("Relationship graph"));
    canvas_->installEventFilter(this);
    stack_->addWidget(canvas_);
    buildOverlays();
    focusFade_ = new MovingPictures(this);
    // Each tick mixes every node between its start and its target, then rebuilds the lines so that
    // they follow. At t >= 1 the target is copied exactly, leaving no rounding remainder.
    layoutMotion_ = new Motion::Animation(this, [this](double t) {
        for (auto it = layoutTo_.cbegin(); it != layoutTo_.cend(); ++it) {
            // A node being dragged belongs to the pointer; writing its mixed place here would pull
            // it away on each tick.
            if (press_ && press_->dragging && press_->node == it.key()) continue;
            positions_.insert(it.key(), t >= 1 ? *it : Motion::mix(layoutFrom_.value(it.key(), *it), *it, t));
        }
        refreshLines();
        canvas_->update();
    });
    nodeHover_ = std::make_unique<NodeHoverEases>(this, [this](qint64 id) { updateNode(id); });
    viewMotion_ = new Motion::Animation(this, [this](double t) {
        viewport_.zoom = t >= 1 ? zoomTo_ : Motion::mix(zoomFrom_, zoomTo_, t);
        viewport_.pan = t >= 1 ? panTo_ : Motion::mix(panFrom_, panTo_, t);
        // The pan origin moves along with the animation, so a pan begun afterwards starts from the
        // current place and not from an older one.
        viewport_.panStart = viewport_.pan;
        viewportChanged();
    });

    new FieldWatch(
        viewModel_,
        {Field::characters, Field::relationships, Field::relationshipShowGroups,
         Field::relationshipShowConflictOnly, Field::relationshipShowOrphansOnly, Field::selectedGroupFilter,
         Field::relationshipLayoutMode, Field::selectedManuscript},
        [this] { refresh(); }, this);
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, canvas_, [this] {
        // The cached picture may hold a node painted before its portrait was ready, so it is
        // dropped and painted again.
        panPicture_ = {};
        canvas_->update();
    });
    // The first call only records the counts, mode, groups and book and builds the lines; with
    // appeared_ still unset, it places no nodes.
    refresh();
}

RelationshipGraphView::~RelationshipGraphView() = default;

QWidget* RelationshipGraphView::canvas() const {
    return canvas_;
}

void RelationshipGraphView::canvasResized() {
    const QSizeF now = canvas_->size();
    placeOverlays();
    // Changes of up to one pixel in both directions are ignored. The comparison is with the last
    // accepted size, so small steps add up: from 800 wide, 801 is skipped, but a further step to
    // 802 differs by 2 and is taken.
    if (std::abs(now.width() - viewport_.size.width()) <= 1 &&
        std::abs(now.height() - viewport_.size.height()) <= 1)
        return;
    viewport_.size = now;
    // Before the first showing, recording the size is enough, since appear() does the layout and
    // the fit.
    if (!appeared_) return;
    if (!viewModel_.characters().isEmpty()) initPositions();
    // Runs from the event loop, after the current resize handling is done, and changes the view
    // only if the content is clipped. A view that still shows everything keeps its zoom and pan.
    QTimer::singleShot(0, this, [this] {
        if (viewport_.fitIfClipped(contentBounds())) viewportChanged();
    });
}

void RelationshipGraphView::canvasShown() {
    viewport_.size = canvas_->size();
    placeOverlays();
    // Once the layout has settled.
    QTimer::singleShot(0, this, [this] { appear(); });
}

// Compares the incoming data with the stored copies, and only then overwrites them. The
// comparisons must stay ahead of the assignments, or no change would ever be noticed.
void RelationshipGraphView::refresh() {
    ++restingRevision_;
    const QList<Character>& characters = viewModel_.characters();
    const QList<Relationship>& relationships = viewModel_.relationships();
    const Mode mode = viewModel_.relationshipLayoutMode();
    QList<std::optional<QString>> groups;
    for (const Character& c : characters) groups.append(c.primaryGroup());
    const std::optional<Manuscript> book = viewModel_.selectedManuscript();
    const std::optional<qint64> bookId = book ? book->id : std::nullopt;

    const bool firstTime = characterCount_ < 0;
    const bool countChanged = characters.size() != characterCount_;
    const bool modeChanged = mode_ && *mode_ != mode;
    // Primary groups shape the arrangement only in group mode; in the other layout a changed group
    // leaves the nodes alone.
    const bool groupsChanged = mode == Mode::group && groups != primaryGroups_;
    const bool bookChanged = !firstTime && bookId != bookId_;
    const bool relationshipCountChanged = !firstTime && relationships.size() != relationshipCount_;
    characterCount_ = characters.size();
    relationshipCount_ = relationships.size();
    mode_ = mode;
    primaryGroups_ = groups;
    bookId_ = bookId;

    pairGroups_ = computePairGroups(relationships);
    if (appeared_ && !firstTime) {
        // Nodes glide only when the same characters of the same book are rearranged. Switching the
        // mode with 12 characters animates; if a 13th arrives in the same refresh, or the book
        // changes, the nodes jump to their places.
        if (countChanged || modeChanged || groupsChanged || bookChanged)
            initPositions((modeChanged || groupsChanged) && !countChanged && !bookChanged);
        // A new mode or book gets a full fit, while an added or removed character moves the view
        // only if something is clipped. Changed groups alone leave the view as it is.
        if (modeChanged || bookChanged)
            QTimer::singleShot(0, this, [this] { fitAutomatically(); });
        else if (countChanged)
            QTimer::singleShot(0, this, [this] {
                if (viewport_.fitIfClipped(contentBounds())) viewportChanged();
            });
        if (relationshipCountChanged) {
            // Newly connected characters without a place get one on the role rings.
            const RoleLayout rings = concentricLayout(characters, planeFor(viewport_.size));
            for (const Relationship& r : relationships)
                for (qint64 end : {r.characterAId, r.characterBId})
                    if (!positions_.contains(end) && rings.positions.contains(end))
                        positions_.insert(end, rings.positions.value(end));
        }
    }
    refreshLines();
    refreshToolbars();
    emptyState_->setVisible(characters.isEmpty());
    setPaintedItems(canvas_, int(shownNodes().size()));
    canvas_->update();
}

// Works on the positions passed in, not on positions_, so lines can be worked out for another
// arrangement too. It relies on pairGroups_, which refresh() recomputes before it asks for lines.
QList<EdgeLine> RelationshipGraphView::linesAt(const Positions& positions) const {
    const GraphVisibility visibility(
        viewModel_.characters(), viewModel_.relationships(),
        {viewModel_.selectedGroupFilter(), viewModel_.relationshipShowOrphansOnly(),
         viewModel_.relationshipShowConflictOnly()});
    return drawnLines(pairGroups_, positions, visibility);
}

// Must follow every change to positions_, the relationships or the filters. Both cached pictures
// are dropped, and a hovered pair that no longer has a drawn line is let go before the tooltip is
// updated.
void RelationshipGraphView::refreshLines() {
    panPicture_ = {};
    groundPicture_ = {};
    lines_ = linesAt(positions_);
    if (hoveredPair_ && drawnRelationships(lines_, *hoveredPair_).isEmpty()) hoveredPair_.reset();
    showTooltip();
}

void RelationshipGraphView::viewportChanged() {
    // During a press the hover is left alone, so a view moving under a drag doesn't pick up other
    // nodes.
    refreshToolbars();
    // The graph moved under a resting pointer: the hover is what lies under it now.
    if (hoverViewPoint_ && !press_) hover(hoverViewPoint_);
    showTooltip();
    canvas_->update();
}

void RelationshipGraphView::appear() {
    // The call is queued, so the canvas may have been hidden again before it runs.
    if (!canvas_->isVisible()) return;
    viewport_.size = canvas_->size();
    appeared_ = true;
    // Needs the size set above, since the plane is computed from it, and must come before the fit,
    // which frames the new positions.
    initPositions();
    // Every showing starts fitted, with nothing moving in.
    stopViewportMotion();
    viewport_.fit(contentBounds());
    viewportChanged();
}

// Places are stored per book and layout mode, so an arrangement made in one mode doesn't disturb
// the other.
QString RelationshipGraphView::positionsKey() const {
    const std::optional<Manuscript> book = viewModel_.selectedManuscript();
    return NodePositionStore::key(book ? book->id : std::nullopt, viewModel_.relationshipLayoutMode());
}

bool RelationshipGraphView::isMoving() const {
    return layoutMotion_->isRunning() || viewMotion_->isRunning();
}

// While a layout change runs, positions_ holds places in between; callers that need the end result
// read layoutTo_ instead.
const Graph::Positions& RelationshipGraphView::nodeTargets() const {
    return layoutMotion_->isRunning() ? layoutTo_ : positions_;
}

void RelationshipGraphView::initPositions(bool moving) {
    ++restingRevision_;
    const QList<Character>& characters = viewModel_.characters();
    if (characters.isEmpty()) return;
    // A drag in progress belongs to the old arrangement.
    if (press_ && press_->dragging) press_.reset();
    const QSizeF plane = planeFor(viewport_.size);
    Positions automatic;
    if (viewModel_.relationshipLayoutMode() == Mode::group) {
        ClusterLayout layout = groupClusterLayout(characters, plane);
        automatic = std::move(layout.positions);
        clusters_ = std::move(layout.clusters);
        ringRadii_.clear();
    } else {
        RoleLayout layout = concentricLayout(characters, plane);
        automatic = std::move(layout.positions);
        ringRadii_ = std::move(layout.radii);
        clusters_.clear();
    }
    // Must use the key of the mode just laid out, as saved places from another mode would not fit
    // these clusters or rings.
    Positions placed = mergeSaved(characters, automatic, NodePositionStore::load(positionsKey()));
    if (moving && !positions_.isEmpty()) {
        // From where each node is drawn now, so a second change midway turns without a jump.
        layoutFrom_ = positions_;
        layoutTo_ = std::move(placed);
        // Starting from the targets gives nodes new to the layout their final place at once and
        // drops nodes that are gone. The loop then puts every node known before back where it was
        // drawn, ready to move.
        positions_ = layoutTo_;
        for (auto it = layoutTo_.cbegin(); it != layoutTo_.cend(); ++it)
            if (layoutFrom_.contains(it.key())) positions_.insert(it.key(), layoutFrom_.value(it.key()));
        const Motion::Curve curve = Motion::easeInOut(0.35);
        motionMs_ = curve.durationMs();
        layoutMotion_->start(curve);
        return;
    }
    // A layout change still running would go on writing its old targets over the positions set
    // next.
    layoutMotion_->stop();
    positions_ = std::move(placed);
    refreshLines();
    canvas_->update();
}

void RelationshipGraphView::savePositions() const {
    NodePositionStore::save(positionsKey(), positions_);
}

void RelationshipGraphView::resetLayout() {
    // The saved places must go first, or initPositions() would load them again and nothing would
    // be reset.
    NodePositionStore::forget(positionsKey());
    initPositions(true);
    resetViewport();
}

std::optional<QRectF> RelationshipGraphView::contentBounds() const {
    // The group filter narrows what is framed, but the orphan and conflict switches are passed as
    // false, so toggling them doesn't alter the bounds.
    const GraphVisibility visibility(viewModel_.characters(), viewModel_.relationships(),
                                     {viewModel_.selectedGroupFilter(), false, false});
    QList<QPointF> shown;
    // Where the nodes are going: a fit during a layout change frames the new arrangement.
    const Positions& positions = nodeTargets();
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        if (visibility.isNodeVisible(it.key())) shown.append(*it);
    return Graph::contentBounds(shown, clusters_);
}

// Starts from the view as it stands now, even midway through another move, so a new target turns
// the motion without a jump. Only zoom and pan are animated; lastMagnification takes its new value
// at once.
void RelationshipGraphView::moveViewport(const GraphViewport& target, const Motion::Curve& curve) {
    zoomFrom_ = viewport_.zoom;
    panFrom_ = viewport_.pan;
    zoomTo_ = target.zoom;
    panTo_ = target.pan;
    viewport_.lastMagnification = target.lastMagnification;
    motionMs_ = curve.durationMs();
    viewMotion_->start(curve);
}

void RelationshipGraphView::stopViewportMotion() {
    viewMotion_->stop();
}

void RelationshipGraphView::zoomIn() {
    // Steps add up from where the zoom is going, so quick presses are not lost.
    GraphViewport target = viewport_;
    target.zoom = viewMotion_->isRunning() ? zoomTo_ : viewport_.zoom;
    target.pan = viewMotion_->isRunning() ? panTo_ : viewport_.pan;
    if (target.applyZoom(1.25)) moveViewport(target, Motion::easeOut(0.15));
}

void RelationshipGraphView::zoomOut() {
    GraphViewport target = viewport_;
    target.zoom = viewMotion_->isRunning() ? zoomTo_ : viewport_.zoom;
    target.pan = viewMotion_->isRunning() ? panTo_ : viewport_.pan;
    // 0.8 is the inverse of 1.25, so a step out undoes a step in. If applyZoom() reports no
    // change, no motion starts.
    if (target.applyZoom(0.8)) moveViewport(target, Motion::easeOut(0.15));
}

void RelationshipGraphView::resetViewport() {
    // The target is worked out on a copy, leaving viewport_ untouched as the starting point of the
    // motion.
    GraphViewport target = viewport_;
    target.reset();
    moveViewport(target, Motion::easeInOut(0.2));
}

void RelationshipGraphView::fitToView() {
    GraphViewport target = viewport_;
    target.fit(contentBounds(), Fit::asked);
    moveViewport(target, Motion::easeInOut(0.25));
}

void RelationshipGraphView::fitAutomatically() {
    GraphViewport target = viewport_;
    target.fit(contentBounds());
    moveViewport(target, Motion::easeInOut(0.25));
}

// Gives the place where the node is drawn now, also midway through a motion, or nothing if the
// node has no position.
std::optional<QPointF> RelationshipGraphView::nodeViewPoint(qint64 characterId) const {
    const auto at = positions_.constFind(characterId);
    if (at == positions_.cend()) return std::nullopt;
    return viewport_.viewPoint(*at);
}

double RelationshipGraphView::nodeHover(qint64 characterId) const {
    return nodeHover_->amount(characterId);
}

void RelationshipGraphView::openEditPanel(std::optional<Relationship> existing,
                                          std::optional<qint64> preselectedA) {
    // The sheet takes over: the pair's card and the hovered node go until the pointer comes back.
    hover(std::nullopt);
    auto* panel = new RelationshipEditPanel(viewModel_, std::move(existing), preselectedA, this);
    // The panel deletes itself on closing, and open() returns at once, so nothing here may rely on
    // the panel afterwards.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QDialog::finished, this, [this] { contextMenuCharacterId_.reset(); });
    panel->open();
}

void RelationshipGraphView::focusOn(const Character& character) {
    hoveredNode_.reset();
    nodeHover_->setHovered(std::nullopt);
    hoveredPair_.reset();
    showTooltip();
    focus_ = new CharacterFocusView(
        viewModel_, character, [this] { clearFocus(); }, this);
    stack_->addWidget(focus_);
    switchTo(focus_);
}

void RelationshipGraphView::clearFocus() {
    // The switch comes first because it takes a picture of the page being left. Deletion is
    // deferred, as this runs from a callback held by that very page.
    switchTo(canvas_);
    if (focus_) focus_->deleteLater();
    // Showing the canvas again lays out and fits (its show event).
}

void RelationshipGraphView::switchTo(QWidget* page) {
    const bool fading = !Motion::reduced() && isVisible();
    // Taken before the running fade is finished and the page changes, so it shows what is on
    // screen at this moment.
    const QPixmap going = fading ? grab() : QPixmap();
    focusFade_->finish();
    stack_->setCurrentWidget(page);
    if (!fading) return;
    // Delivers pending layout requests now, so the new page has its proper size when its picture
    // is taken below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (page == canvas_) {
        // The canvas lays out and fits once shown again; its picture is taken as it will stand.
        appear();
        stopViewportMotion();
    }
    focusFade_->setBackground(canvas_->palette().color(QPalette::Base));
    focusFade_->raise();
    focusFade_->crossFade(going, page->grab(), Motion::spring(0.3, 0.825));
}

}  // namespace quillory

#include "moc_RelationshipGraphView.cpp"
