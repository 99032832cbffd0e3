/*
 * Creates the controls that float over the graph as children of the canvas, and keeps their places
 * and states current. buildOverlays() has to run before placeOverlays() and refreshToolbars(),
 * which use its widgets without checking them. Placing also writes the viewport's top inset, from
 * which revealNode() takes the free area. The hovered pair's card is separate: showTooltip()
 * creates, moves or removes it on demand, and is called again whenever the hover, the pan or the
 * layout of the overlays changes.
 */
#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "ViewModels/CastArea.h"
#include "Views/Cast/Graph/GraphChrome.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Cast/RelationshipTooltip.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

// The toolbars, the legend, the empty state and the line's card that float over the graph.
namespace quillory {

namespace {
// The least room between a pair's card and the graph's edge.
constexpr int kCardMargin = 4;
}  // namespace

using namespace Graph;
using Mode = CastArea::RelationshipLayoutMode;

// Meant to run once per canvas. Each call makes a new set of widgets and shortcuts, and Qt treats
// two active shortcuts with the same keys as ambiguous, so neither would fire normally.
void RelationshipGraphView::buildOverlays() {
    // Leading: a new relationship, the layout mode.
    leading_ = card(12, canvas_);
    leading_->setObjectName(QStringLiteral("graphToolbarLeading"));
    auto* leadingRow = new QHBoxLayout(leading_);
    leadingRow->setContentsMargins(10, 10, 10, 10);
    leadingRow->setSpacing(8);
    addRelationship_ = new Decor::ProminentButton(QStringLiteral("Add Relationship"), leading_);
    addRelationship_->setIcon(Icons::tinted(QStringLiteral("plus.circle.fill"), Qt::white));
    addRelationship_->setIconSize(QSize(14, 14));
    addRelationship_->setObjectName(QStringLiteral("addRelationship"));
    addRelationship_->setAccessibleName(QStringLiteral("Add Relationship"));
    // Reached by Tab; a click leaves the keyboard with the graph, whose keys zoom and pan it.
    addRelationship_->setFocusPolicy(Qt::TabFocus);
    // The character is read at the click, not now, so the panel starts with whichever one a node's
    // menu stored last.
    connect(addRelationship_, &QPushButton::clicked, this,
            [this] { openEditPanel(std::nullopt, contextMenuCharacterId_); });
    leadingRow->addWidget(addRelationship_);
    leadingRow->addWidget(verticalDivider(leading_));
    layoutPicker_ = new Decor::SegmentedControl(leading_);
    layoutPicker_->setObjectName(QStringLiteral("layoutPicker"));
    layoutPicker_->setToolTip(QStringLiteral("Arrange characters by narrative role or by faction"));
    // Segments are added in the order of allCases(), which ties an index to its mode. The chosen
    // handler below and refreshToolbars() both rely on that order.
    for (Mode mode : allCases<Mode>()) {
        QPushButton* segment = layoutPicker_->addSegment(title(mode), toRaw(mode) + QStringLiteral("Layout"));
        segment->setIcon(Icons::icon(icon(mode)));
        segment->setFocusPolicy(Qt::TabFocus);
    }
    connect(layoutPicker_, &Decor::SegmentedControl::chosen, this,
            [this](int index) { viewModel_.setRelationshipLayoutMode(allCases<Mode>().at(index)); });
    leadingRow->addWidget(layoutPicker_);

    // Trailing: zoom, fit and the layout reset.
    trailing_ = card(12, canvas_);
    trailing_->setObjectName(QStringLiteral("graphToolbarTrailing"));
    auto* trailingRow = new QHBoxLayout(trailing_);
    trailingRow->setContentsMargins(10, 10, 10, 10);
    trailingRow->setSpacing(8);
    zoomIn_ = symbolButton(QStringLiteral("plus.magnifyingglass"), QStringLiteral("Zoom in (Ctrl++)"),
                           QStringLiteral("zoomIn"), trailing_);
    connect(zoomIn_, &QAbstractButton::clicked, this, &RelationshipGraphView::zoomIn);
    trailingRow->addWidget(zoomIn_);
    readout_ = new Readout(trailing_);
    readout_->setObjectName(QStringLiteral("zoomReadout"));
    readout_->setToolTip(QStringLiteral("Reset zoom and position (Ctrl+0)"));
    readout_->setFlat(true);
    // A fixed width keeps the buttons beside it in place when the text grows, as from 99% to 100%.
    readout_->setFixedWidth(40);
    // The readout takes no focus at all; Ctrl+0 does the same from the keyboard.
    readout_->setFocusPolicy(Qt::NoFocus);
    QFont readoutFont = Theme::systemFont(11, QFont::Medium);
    readout_->setFont(readoutFont);
    readout_->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    tintText(readout_, Theme::SystemColors::secondary);
    connect(readout_, &QPushButton::clicked, this, &RelationshipGraphView::resetViewport);
    trailingRow->addWidget(readout_);
    zoomOut_ = symbolButton(QStringLiteral("minus.magnifyingglass"), QStringLiteral("Zoom out (Ctrl+\u2212)"),
                            QStringLiteral("zoomOut"), trailing_);
    connect(zoomOut_, &QAbstractButton::clicked, this, &RelationshipGraphView::zoomOut);
    trailingRow->addWidget(zoomOut_);
    QToolButton* fit = symbolButton(QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                    QStringLiteral("Fit all characters on screen (Ctrl+9)"),
                                    QStringLiteral("fitToView"), trailing_);
    connect(fit, &QAbstractButton::clicked, this, &RelationshipGraphView::fitToView);
    trailingRow->addWidget(fit);
    trailingRow->addWidget(verticalDivider(trailing_));
    QToolButton* reset =
        symbolButton(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Reset node layout"),
                     QStringLiteral("resetLayout"), trailing_);
    connect(reset, &QAbstractButton::clicked, this, &RelationshipGraphView::resetLayout);
    trailingRow->addWidget(reset);

    // The keys answer only while the graph (or one of its controls) has the focus.
    const struct {
        // Ctrl with the equals key zooms in as well, because on many keyboards plus is the shifted
        // form of that key.
        QKeySequence keys;
        void (RelationshipGraphView::*action)();
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), &RelationshipGraphView::zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), &RelationshipGraphView::zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), &RelationshipGraphView::zoomOut},
        {QKeySequence(Qt::CTRL | Qt::Key_0), &RelationshipGraphView::resetViewport},
        {QKeySequence(Qt::CTRL | Qt::Key_9), &RelationshipGraphView::fitToView},
    };
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(key.keys, canvas_);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, key.action);
    }

    legend_ = makeLegend(canvas_, devicePixelRatioF());

    auto* empty = new EmptyState(20, canvas_);
    empty->setObjectName(QStringLiteral("graphEmptyState"));
    empty->addSymbol(QStringLiteral("person.3"), 60, {Theme::SystemColors::secondary, 0.8});
    QFont titleFont = Theme::TextStyles::title2();
    titleFont.setBold(true);
    empty->addText(QStringLiteral("No Characters Yet"), titleFont, {Theme::SystemColors::secondary, 1},
                   QStringLiteral("graphEmptyTitle"));
    QLabel* message = empty->addText(QStringLiteral("Add characters to start mapping their relationships"),
                                     Theme::TextStyles::body(), {Theme::SystemColors::secondary, 0.7},
                                     QStringLiteral("graphEmptyMessage"));
    message->setMaximumWidth(300);
    empty->layout()->setAlignment(message, Qt::AlignHCenter);
    // The empty state is stretched over the whole canvas, so without this it would take the mouse
    // events meant for the graph.
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyState_ = empty;
    // Created last, it would lie above the toolbars and the legend.
    emptyState_->lower();
}

// Has to run again when the canvas or a toolbar changes size. The leading toolbar is sized and
// placed first, because the trailing one's row depends on its geometry.
void RelationshipGraphView::placeOverlays() {
    const QRect area = canvas_->rect();
    const int margin = 12;
    leading_->adjustSize();
    leading_->move(margin, margin);
    trailing_->adjustSize();
    // Where the two toolbars would meet, the trailing one goes to a second row below the leading one.
    const bool twoRows = leading_->geometry().right() + margin > area.width() - trailing_->width() - margin;
    // In an area 600 wide, a leading toolbar of 300 ends at 311. With a trailing one of 280, 311 +
    // 12 exceeds 600 - 280 - 12 = 308, so there are two rows. QRect::bottom() is the last row
    // inside, hence the + 1 before the gap of 8: a leading toolbar 50 high at 12 has its bottom at
    // 61 and puts the other at 70.
    trailing_->move(area.width() - trailing_->width() - margin,
                    twoRows ? leading_->geometry().bottom() + 1 + 8 : margin);
    // Assigned from the constant each time, not added to the old value, so repeated calls do not
    // pile up. A second row 50 high adds 58.
    viewport_.topInset = GraphViewport::chromeInsetTop + (twoRows ? trailing_->height() + 8 : 0);
    const QSize legendWanted = legend_->sizeHint();
    // Wide enough for every type when the area allows; the type strip scrolls otherwise.
    const int typesWidth =
        legend_->findChild<QWidget*>(QStringLiteral("legendContent"))->sizeHint().width() + 28;
    // With an area of 500 and types that need 700, the legend gets 460, which leaves 20 on each
    // side. The limit never drops below 160, however narrow the area.
    const int legendWidth =
        std::min(std::max(legendWanted.width(), typesWidth), std::max(area.width() - 40, 160));
    legend_->resize(legendWidth, legendWanted.height());
    legend_->move((area.width() - legendWidth) / 2, area.height() - legendWanted.height() - 14);
    emptyState_->setGeometry(area);
    // Comes last because the card is kept within the canvas, whose size may just have changed.
    showTooltip();
}

// Reads the state and changes none of it, so it has to be called after the characters, the layout
// mode or the zoom change.
void RelationshipGraphView::refreshToolbars() {
    addRelationship_->setEnabled(viewModel_.characters().size() >= 2);
    layoutPicker_->setCurrent(int(allCases<Mode>().indexOf(viewModel_.relationshipLayoutMode())));
    // The cast cuts off the fraction: a zoom of 0.999 reads 99%, not 100%.
    readout_->setText(QString::number(int(viewport_.zoom * 100)) + u'%');
    zoomIn_->setEnabled(viewport_.zoom < GraphViewport::maxZoom);
    zoomOut_->setEnabled(viewport_.zoom > GraphViewport::minZoom);
}

// Brings the card in line with hoveredPair_ and can be called at any time. The relationships come
// from the drawn lines, so a pair without a line gets no card.
void RelationshipGraphView::showTooltip() {
    const QList<Relationship> shown = hoveredPair_ && !viewModel_.characters().isEmpty()
                                          ? drawnRelationships(lines_, *hoveredPair_)
                                          : QList<Relationship>();
    if (shown.isEmpty()) {
        delete tooltip_;
        return;
    }
    const Relationship& first = shown.first();
    // The first relationship is enough for the place: all of them join the same two characters,
    // and the middle is the same in either direction.
    const QPointF middle = (positions_.value(first.characterAId) + positions_.value(first.characterBId)) / 2;
    const QPointF view = viewport_.viewPoint(middle);
    // A card that already shows these relationships is kept and only moved, so panning does not
    // rebuild it at each step.
    if (!tooltip_ || tooltip_->relationships() != shown) {
        delete tooltip_;
        tooltip_ = new RelationshipTooltip(shown, canvas_);
        tooltip_->show();
    }
    // A widget is never resized below its minimum, so the minimum is included here and the placing
    // below works with the real size.
    const QSize size = tooltip_->sizeHint().expandedTo(tooltip_->minimumSize());
    tooltip_->resize(size);
    // Over the line's middle, moved in where an edge of the graph would cut it.
    const QSize room = canvas_->size() - size - QSize(2 * kCardMargin, 2 * kCardMargin);
    const int x = int(view.x() - size.width() / 2.0),
              y = int(GraphViewport::tooltipCentreY(view.y()) - size.height() / 2.0);
    // In a canvas 400 wide, a card of 150 leaves room for 242, so x stays between 4 and 246. For a
    // card larger than the canvas the room is negative; the max() then makes both limits 4, since
    // std::clamp requires the upper limit not to be below the lower.
    tooltip_->move(std::clamp(x, kCardMargin, kCardMargin + std::max(0, room.width())),
                   std::clamp(y, kCardMargin, kCardMargin + std::max(0, room.height())));
    // Keeps the card above the toolbars and the legend, which share its parent.
    tooltip_->raise();
}

}  // namespace quillory
