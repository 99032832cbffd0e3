#include "Views/Cast/RelationshipGraphView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/FieldWatch.h"
#include "Views/Cast/CharacterFocusView.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/FocusChart.h"
#include "Views/Cast/Graph/GraphInput.h"
#include "Views/Cast/Graph/NodeHoverEases.h"
#include "Views/Cast/Graph/NodePositionStore.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Cast/RelationshipTooltip.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/Motion.h"
#include "Views/Components/MovingPictures.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Components/ThinScrollBar.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using namespace Graph;
using Mode = ContentViewModel::RelationshipLayoutMode;
using Field = ContentViewModel::Field;

namespace {

constexpr double nodeDragThreshold = 6;
constexpr double panThreshold = 8;
const QStringList ringLabels = {QStringLiteral("Core"), QStringLiteral("Main"), QStringLiteral("Supporting"),
                                QStringLiteral("Minor"), QStringLiteral("Background")};

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

void drawCentredText(QPainter& painter, QPointF centre, const QString& text, const QFont& font) {
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, 240);
    const double width = metrics.horizontalAdvance(shown);
    painter.drawText(QPointF(centre.x() - width / 2, centre.y() + (metrics.ascent() - metrics.descent()) / 2),
                     shown);
}

// The floating toolbars' and the legend's translucent card.
Decor::RoundedPanel* card(int radius, QWidget* parent) {
    return new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(0.88), radius, parent);
}

QFrame* verticalDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(20);
    line->setStyleSheet(QStringLiteral("color: palette(mid);"));
    return line;
}

QToolButton* symbolButton(const QString& symbol, const QString& tooltip, const QString& name,
                          QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(tooltip);
    button->setToolTip(tooltip);
    button->setIcon(Icons::icon(symbol));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A line-style sample of the legend: the lines' own pattern at width 1.5.
class LineSample : public QWidget {
  public:
    LineSample(QVector<qreal> dash, double width, double opacity, QSize size, QWidget* parent)
        : QWidget(parent), dash_(std::move(dash)), width_(width), opacity_(opacity) {
        setFixedSize(size);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Theme::SystemColors::secondary.color(opacity_), width_, Qt::SolidLine, Qt::RoundCap,
                 Qt::MiterJoin);
        if (!dash_.isEmpty()) {
            QVector<qreal> pattern;
            for (qreal d : dash_) pattern.append(d / width_);
            pen.setDashPattern(pattern);
        }
        painter.setPen(pen);
        painter.drawLine(QPointF(2, height() / 2.0), QPointF(width() - 2, height() / 2.0));
    }

  private:
    QVector<qreal> dash_;
    double width_;
    double opacity_;
};

QWidget* secondaryLabel(const QString& text, QWidget* parent) {
    return new PaintedText(
        text, Theme::systemFont(10), [] { return Theme::SystemColors::secondary.color(); }, parent);
}

// The zoom readout: its text in the secondary colour, read when painted.
class Readout : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Theme::SystemColors::secondary.color());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

}  // namespace

// The drawing surface: paints the graph and hands pointer input to the view.
class RelationshipGraphView::Canvas : public QWidget {
  public:
    explicit Canvas(RelationshipGraphView& view) : QWidget(&view), view_(view) {
        setObjectName(QStringLiteral("relationshipGraphCanvas"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_AcceptTouchEvents);
        setAccessibleName(QStringLiteral("Relationship graph"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        view_.paintGraph(painter);
    }
    void resizeEvent(QResizeEvent*) override {
        const QSizeF now = size();
        view_.placeOverlays();
        if (std::abs(now.width() - view_.viewport_.size.width()) <= 1 &&
            std::abs(now.height() - view_.viewport_.size.height()) <= 1)
            return;
        view_.viewport_.size = now;
        if (!view_.appeared_) return;
        if (!view_.viewModel_.characters().isEmpty()) view_.initPositions();
        QTimer::singleShot(0, &view_, [v = &view_] {
            if (v->viewport_.fitIfClipped(v->contentBounds())) v->viewportChanged();
        });
    }
    void showEvent(QShowEvent*) override {
        view_.viewport_.size = size();
        view_.placeOverlays();
        // Once the layout has settled.
        QTimer::singleShot(0, &view_, [v = &view_] { v->appear(); });
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) view_.press(event->position());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton)
            view_.drag(event->position());
        else
            view_.hover(event->position());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) view_.release(event->position());
    }
    void leaveEvent(QEvent*) override { view_.hover(std::nullopt); }
    void wheelEvent(QWheelEvent* event) override { view_.wheel(event); }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (event->reason() == QContextMenuEvent::Mouse)
            view_.showContextMenu(event->pos(), event->globalPos());
        else
            keyboardMenu();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
            keyboardMenu();
        else
            QWidget::keyPressEvent(event);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::NativeGesture) {
            view_.pinch(event);
            return true;
        }
        return QWidget::event(event);
    }

  private:
    // From the keyboard: at the pointer while it is over the graph, else at the centre.
    void keyboardMenu() {
        const QPointF at = view_.hoverViewPoint_.value_or(QPointF(width() / 2.0, height() / 2.0));
        view_.showContextMenu(at, mapToGlobal(at.toPoint()));
    }

    RelationshipGraphView& view_;
};

RelationshipGraphView::RelationshipGraphView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("relationshipGraphView"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    canvas_ = new Canvas(*this);
    stack_->addWidget(canvas_);
    buildOverlays();
    focusFade_ = new MovingPictures(this);
    layoutMotion_ = new Motion::Animation(this, [this](double t) {
        for (auto it = layoutTo_.cbegin(); it != layoutTo_.cend(); ++it) {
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
        panPicture_ = {};
        canvas_->update();
    });
    refresh();
}

RelationshipGraphView::~RelationshipGraphView() = default;

QWidget* RelationshipGraphView::canvas() const {
    return canvas_;
}

void RelationshipGraphView::buildOverlays() {
    // Leading: a new relationship, the layout mode.
    leading_ = card(12, canvas_);
    leading_->setObjectName(QStringLiteral("graphToolbarLeading"));
    auto* leadingRow = new QHBoxLayout(leading_);
    leadingRow->setContentsMargins(10, 10, 10, 10);
    leadingRow->setSpacing(8);
    addRelationship_ = new Decor::ProminentButton(QStringLiteral("Add Relationship"), leading_);
    addRelationship_->setObjectName(QStringLiteral("addRelationship"));
    addRelationship_->setAccessibleName(QStringLiteral("Add Relationship"));
    addRelationship_->setFocusPolicy(Qt::NoFocus);
    connect(addRelationship_, &QPushButton::clicked, this,
            [this] { openEditPanel(std::nullopt, contextMenuCharacterId_); });
    leadingRow->addWidget(addRelationship_);
    leadingRow->addWidget(verticalDivider(leading_));
    layoutPicker_ = new Decor::SegmentedControl(leading_);
    layoutPicker_->setObjectName(QStringLiteral("layoutPicker"));
    layoutPicker_->setToolTip(QStringLiteral("Arrange characters by narrative role or by faction"));
    for (Mode mode : allCases<Mode>()) {
        QPushButton* segment = layoutPicker_->addSegment(title(mode), toRaw(mode) + QStringLiteral("Layout"));
        segment->setIcon(Icons::icon(icon(mode)));
        segment->setFocusPolicy(Qt::NoFocus);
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
    readout_->setFixedWidth(40);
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

    legend_ = buildLegend();

    auto* empty = new EmptyState(20, canvas_);
    empty->setObjectName(QStringLiteral("graphEmptyState"));
    empty->addSymbol(QStringLiteral("person.3"), 60, {Theme::SystemColors::secondary, 0.3});
    QFont titleFont = Theme::TextStyles::title2();
    titleFont.setBold(true);
    empty->addText(QStringLiteral("No Characters Yet"), titleFont, {Theme::SystemColors::secondary, 1},
                   QStringLiteral("graphEmptyTitle"));
    QLabel* message = empty->addText(QStringLiteral("Add characters to start mapping their relationships"),
                                     Theme::TextStyles::body(), {Theme::SystemColors::secondary, 0.7},
                                     QStringLiteral("graphEmptyMessage"));
    message->setFixedSize(300, message->heightForWidth(300));
    empty->layout()->setAlignment(message, Qt::AlignHCenter);
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyState_ = empty;
    emptyState_->lower();
}

QWidget* RelationshipGraphView::buildLegend() {
    auto* legend = card(10, canvas_);
    legend->setObjectName(QStringLiteral("graphLegend"));
    auto* column = new QVBoxLayout(legend);
    column->setContentsMargins(14, 9, 14, 9);
    column->setSpacing(7);

    // Both rows scroll together in one strip, each text at its natural width.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("legendContent"));
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(2, 0, 2, 0);
    rows->setSpacing(7);

    auto* types = new QWidget(content);
    types->setObjectName(QStringLiteral("legendTypes"));
    auto* typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->setSpacing(14);
    for (RelationshipType type : allCases<RelationshipType>()) {
        auto* entry = new QWidget(types);
        entry->setObjectName(QStringLiteral("legendEntry"));
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        auto* dot = new Decor::RoundedPanel([type](const QWidget&) { return color(type); }, 4, entry);
        dot->setFixedSize(8, 8);
        row->addWidget(dot);
        auto* symbol = new QLabel(entry);
        symbol->setPixmap(Icons::tinted(icon(type), Theme::Colors::glyph(color(type)).color())
                              .pixmap(QSize(10, 10), devicePixelRatioF()));
        row->addWidget(symbol);
        row->addWidget(secondaryLabel(toRaw(type), entry));
        typeRow->addWidget(entry);
    }
    rows->addWidget(types);
    rows->addWidget(Decor::divider(content));

    auto* styles = new QHBoxLayout;
    styles->setSpacing(18);
    const struct {
        const char* label;
        QVector<qreal> dash;
    } samples[] = {
        {"Active / One-Sided", {}},
        {"Broken / Estranged", dashPattern(RelationshipStatus::broken)},
        {"Complicated", dashPattern(RelationshipStatus::complicated)},
    };
    for (const auto& sample : samples) {
        auto* row = new QHBoxLayout;
        row->setSpacing(5);
        row->addWidget(new LineSample(sample.dash, 1.5, 1, QSize(24, 10), content));
        row->addWidget(secondaryLabel(QString::fromUtf8(sample.label), content));
        styles->addLayout(row);
    }
    styles->addStretch(1);
    auto* intensity = new QHBoxLayout;
    intensity->setSpacing(4);
    for (double width : {1.5, 3.0, 5.5})
        intensity->addWidget(new LineSample({}, width, 0.55, QSize(18, 10), content));
    intensity->addWidget(secondaryLabel(QStringLiteral("= Intensity"), content));
    styles->addLayout(intensity);
    rows->addLayout(styles);

    auto* strip = new QScrollArea(legend);
    strip->setObjectName(QStringLiteral("legendTypeStrip"));
    strip->setWidget(content);
    strip->setFrameShape(QFrame::NoFrame);
    // Wider than the panel, the strip shows its thin bar; the room for it is kept so nothing jumps.
    ThinScrollBar::install(strip, Qt::Horizontal);
    // Resizable so the rows fill a wider panel; never narrower than the texts need.
    strip->setWidgetResizable(true);
    strip->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->setMinimumWidth(content->sizeHint().width());
    strip->setFixedHeight(content->sizeHint().height() + ThinScrollBar::thickness);
    strip->setMinimumWidth(120);
    column->addWidget(strip);
    return legend;
}

void RelationshipGraphView::placeOverlays() {
    const QRect area = canvas_->rect();
    const int margin = 12;
    leading_->adjustSize();
    leading_->move(margin, margin);
    trailing_->adjustSize();
    trailing_->move(area.width() - trailing_->width() - margin, margin);
    const QSize legendWanted = legend_->sizeHint();
    // Wide enough for every type when the area allows; the type strip scrolls otherwise.
    const int typesWidth =
        legend_->findChild<QWidget*>(QStringLiteral("legendContent"))->sizeHint().width() + 28;
    const int legendWidth =
        std::min(std::max(legendWanted.width(), typesWidth), std::max(area.width() - 40, 160));
    legend_->resize(legendWidth, legendWanted.height());
    legend_->move((area.width() - legendWidth) / 2, area.height() - legendWanted.height() - 14);
    emptyState_->setGeometry(area);
    showTooltip();
}

void RelationshipGraphView::refresh() {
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
        if (countChanged || modeChanged || groupsChanged || bookChanged)
            initPositions((modeChanged || groupsChanged) && !countChanged && !bookChanged);
        if (modeChanged || bookChanged)
            QTimer::singleShot(0, this, [this] { fitToView(); });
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
    canvas_->update();
}

void RelationshipGraphView::refreshLines() {
    panPicture_ = {};
    const GraphVisibility visibility(
        viewModel_.characters(), viewModel_.relationships(),
        {viewModel_.selectedGroupFilter(), viewModel_.relationshipShowOrphansOnly(),
         viewModel_.relationshipShowConflictOnly()});
    lines_ = drawnLines(pairGroups_, positions_, visibility);
    if (hoveredPair_ && drawnRelationships(lines_, *hoveredPair_).isEmpty()) hoveredPair_.reset();
    showTooltip();
}

void RelationshipGraphView::refreshToolbars() {
    addRelationship_->setEnabled(viewModel_.characters().size() >= 2);
    layoutPicker_->setCurrent(int(allCases<Mode>().indexOf(viewModel_.relationshipLayoutMode())));
    readout_->setText(QString::number(int(viewport_.zoom * 100)) + u'%');
    zoomIn_->setEnabled(viewport_.zoom < GraphViewport::maxZoom);
    zoomOut_->setEnabled(viewport_.zoom > GraphViewport::minZoom);
}

void RelationshipGraphView::viewportChanged() {
    refreshToolbars();
    showTooltip();
    canvas_->update();
}

void RelationshipGraphView::appear() {
    if (!canvas_->isVisible()) return;
    viewport_.size = canvas_->size();
    appeared_ = true;
    initPositions();
    // Every showing starts fitted, with nothing moving in.
    stopViewportMotion();
    viewport_.fit(contentBounds());
    viewportChanged();
}

QString RelationshipGraphView::positionsKey() const {
    const std::optional<Manuscript> book = viewModel_.selectedManuscript();
    return NodePositionStore::key(book ? book->id : std::nullopt, viewModel_.relationshipLayoutMode());
}

bool RelationshipGraphView::isMoving() const {
    return layoutMotion_->isRunning() || viewMotion_->isRunning();
}

const Graph::Positions& RelationshipGraphView::nodeTargets() const {
    return layoutMotion_->isRunning() ? layoutTo_ : positions_;
}

void RelationshipGraphView::initPositions(bool moving) {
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
    Positions placed = mergeSaved(characters, automatic, NodePositionStore::load(positionsKey()));
    if (moving && !positions_.isEmpty()) {
        // From where each node is drawn now, so a second change midway turns without a jump.
        layoutFrom_ = positions_;
        layoutTo_ = std::move(placed);
        positions_ = layoutTo_;
        for (auto it = layoutTo_.cbegin(); it != layoutTo_.cend(); ++it)
            if (layoutFrom_.contains(it.key())) positions_.insert(it.key(), layoutFrom_.value(it.key()));
        layoutMotion_->start(Motion::easeInOut(0.35));
        return;
    }
    layoutMotion_->stop();
    positions_ = std::move(placed);
    refreshLines();
    canvas_->update();
}

void RelationshipGraphView::savePositions() const {
    NodePositionStore::save(positionsKey(), positions_);
}

void RelationshipGraphView::resetLayout() {
    NodePositionStore::forget(positionsKey());
    initPositions(true);
    resetViewport();
}

std::optional<QRectF> RelationshipGraphView::contentBounds() const {
    const GraphVisibility visibility(viewModel_.characters(), viewModel_.relationships(),
                                     {viewModel_.selectedGroupFilter(), false, false});
    QList<QPointF> shown;
    // Where the nodes are going: a fit during a layout change frames the new arrangement.
    const Positions& positions = nodeTargets();
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        if (visibility.isNodeVisible(it.key())) shown.append(*it);
    return Graph::contentBounds(shown, clusters_);
}

void RelationshipGraphView::moveViewport(const GraphViewport& target, const Motion::Curve& curve) {
    zoomFrom_ = viewport_.zoom;
    panFrom_ = viewport_.pan;
    zoomTo_ = target.zoom;
    panTo_ = target.pan;
    viewport_.lastMagnification = target.lastMagnification;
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
    if (target.applyZoom(0.8)) moveViewport(target, Motion::easeOut(0.15));
}

void RelationshipGraphView::resetViewport() {
    GraphViewport target = viewport_;
    target.reset();
    moveViewport(target, Motion::easeInOut(0.2));
}

void RelationshipGraphView::fitToView() {
    GraphViewport target = viewport_;
    target.fit(contentBounds());
    moveViewport(target, Motion::easeInOut(0.25));
}

std::optional<QPointF> RelationshipGraphView::nodeViewPoint(qint64 characterId) const {
    const auto at = positions_.constFind(characterId);
    if (at == positions_.cend()) return std::nullopt;
    return viewport_.viewPoint(*at);
}

std::optional<qint64> RelationshipGraphView::nodeAt(QPointF view) const {
    if (viewModel_.characters().isEmpty()) return std::nullopt;
    const QPointF model = viewport_.modelPoint(view);
    const GraphVisibility visibility(viewModel_.characters(), viewModel_.relationships(),
                                     {viewModel_.selectedGroupFilter(), false, false});
    const double radius = CharacterNodeView::avatarSize / 2.0;
    std::optional<qint64> found;
    for (const Character& c : viewModel_.characters()) {
        if (!c.id || !visibility.isNodeVisible(*c.id)) continue;
        const auto at = positions_.constFind(*c.id);
        if (at == positions_.cend()) continue;
        // The avatar, or the name beneath it.
        // The avatar is centred on the position; the name hangs below it.
        const QPointF avatar = *at;
        const QRectF name(avatar.x() - CharacterNodeView::nameWidth / 2.0, avatar.y() + radius,
                          CharacterNodeView::nameWidth,
                          CharacterNodeView::nodeSize().height() - CharacterNodeView::hoverMargin -
                              CharacterNodeView::avatarSize);
        if (distance(model, avatar) <= radius || name.contains(model)) {
            found = *c.id;
            if (found == hoveredNode_) break;  // the hovered node lies on top
        }
    }
    return found;
}

void RelationshipGraphView::press(QPointF at) {
    canvas_->setFocus(Qt::MouseFocusReason);
    Press p;
    p.at = at;
    p.node = nodeAt(at);
    if (p.node) p.nodeStart = positions_.value(*p.node);
    press_ = p;
}

void RelationshipGraphView::drag(QPointF at) {
    if (!press_) return;
    const QPointF translation = at - press_->at;
    if (press_->node) {
        if (!press_->dragging && distance(at, press_->at) < nodeDragThreshold) return;
        press_->dragging = true;
        positions_.insert(*press_->node, viewport_.dragged(*press_->nodeStart, translation));
        refreshLines();
    } else {
        if (!press_->panning && distance(at, press_->at) < panThreshold) return;
        if (!press_->panning) {
            // The hand takes the plane from where it is shown.
            stopViewportMotion();
            viewport_.panStart = viewport_.pan;
        }
        press_->panning = true;
        viewport_.panTo(translation);
        showTooltip();
    }
    canvas_->update();
}

void RelationshipGraphView::release(QPointF at) {
    if (!press_) return;
    const Press done = *press_;
    press_.reset();
    if (done.dragging) {
        savePositions();
        return;
    }
    if (done.panning) {
        viewport_.endPan();
        // What shows is already right; only the picture goes.
        panPicture_ = {};
        return;
    }
    if (done.node) {
        for (const Character& c : viewModel_.characters())
            if (c.id == done.node) return focusOn(c);
        return;
    }
    if (const EdgeLine* line = lineTargetAt(lines_, viewport_.modelPoint(at)))
        openEditPanel(line->relationship, std::nullopt);
}

void RelationshipGraphView::hover(std::optional<QPointF> at) {
    hoverViewPoint_ = at;
    std::optional<qint64> node;
    std::optional<PairKey> pair;
    if (at) {
        node = nodeAt(*at);
        pair = nearestPairKey(lines_, viewport_.modelPoint(*at));
    }
    if (node == hoveredNode_ && pair == hoveredPair_) return;
    hoveredNode_ = node;
    hoveredPair_ = pair;
    nodeHover_->setHovered(node);
    showTooltip();
    canvas_->update();
}

double RelationshipGraphView::nodeHover(qint64 characterId) const {
    return nodeHover_->amount(characterId);
}

void RelationshipGraphView::updateNode(qint64 characterId) {
    const auto at = positions_.constFind(characterId);
    if (at == positions_.cend()) return;
    // The grown ring above the centre, the name's two lines below it.
    const double z = viewport_.zoom;
    const double reach = CharacterNodeView::avatarSize / 2.0 * CharacterNodeView::hoverScale + 4;
    const double below = CharacterNodeView::nodeSize().height() - CharacterNodeView::hoverMargin -
                         CharacterNodeView::avatarSize / 2.0 + 2;
    const QPointF centre = viewport_.viewPoint(*at);
    const double halfWidth = std::max(reach, CharacterNodeView::nameWidth / 2.0 + 2) * z;
    canvas_->update(QRectF(centre.x() - halfWidth, centre.y() - reach * z, 2 * halfWidth, (reach + below) * z)
                        .toAlignedRect()
                        .adjusted(-1, -1, 1, 1));
}

void RelationshipGraphView::pinch(QEvent* event) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            stopViewportMotion();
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
}

void RelationshipGraphView::showTooltip() {
    const QList<Relationship> shown = hoveredPair_ && !viewModel_.characters().isEmpty()
                                          ? drawnRelationships(lines_, *hoveredPair_)
                                          : QList<Relationship>();
    if (shown.isEmpty()) {
        delete tooltip_;
        return;
    }
    const Relationship& first = shown.first();
    const QPointF middle = (positions_.value(first.characterAId) + positions_.value(first.characterBId)) / 2;
    const QPointF view = viewport_.viewPoint(middle);
    if (!tooltip_ || tooltip_->relationships() != shown) {
        delete tooltip_;
        tooltip_ = new RelationshipTooltip(shown, canvas_);
        tooltip_->show();
    }
    const QSize size = tooltip_->sizeHint().expandedTo(tooltip_->minimumSize());
    tooltip_->resize(size);
    tooltip_->move(QPoint(int(view.x() - size.width() / 2.0),
                          int(GraphViewport::tooltipCentreY(view.y()) - size.height() / 2.0)));
    tooltip_->raise();
}

void RelationshipGraphView::openEditPanel(std::optional<Relationship> existing,
                                          std::optional<qint64> preselectedA) {
    auto* panel = new RelationshipEditPanel(viewModel_.cast(), std::move(existing), preselectedA, this);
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
        viewModel_.cast(), character, [this] { clearFocus(); }, this);
    stack_->addWidget(focus_);
    switchTo(focus_);
}

void RelationshipGraphView::clearFocus() {
    switchTo(canvas_);
    if (focus_) focus_->deleteLater();
    // Showing the canvas again lays out and fits (its show event).
}

void RelationshipGraphView::switchTo(QWidget* page) {
    const bool fading = !Motion::reduced() && isVisible();
    const QPixmap going = fading ? grab() : QPixmap();
    focusFade_->finish();
    stack_->setCurrentWidget(page);
    if (!fading) return;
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

void RelationshipGraphView::paintGraph(QPainter& painter) const {
    const QColor background = canvas_->palette().color(QPalette::Base);
    const QRectF shown(QPointF(), viewport_.size);
    if (!press_ || !press_->panning) {
        panPicture_ = {};
        painter.fillRect(shown.toAlignedRect().united(painter.viewport()), background);
        paintScene(painter, background);
        return;
    }
    const QPointF moved = viewport_.pan - panPicture_.pan;
    if (panPicture_.image.isNull() || panPicture_.zoom != viewport_.zoom ||
        panPicture_.size != viewport_.size || panPicture_.background != background.rgba() ||
        !panPicture_.area.translated(moved).contains(shown)) {
        // A quarter of the view around it on every side: most drags stay within one picture.
        const double dx = shown.width() / 4, dy = shown.height() / 4;
        const QRectF area = shown.adjusted(-dx, -dy, dx, dy);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QImage image((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(background);
        QPainter picture(&image);
        picture.translate(-area.topLeft());
        paintScene(picture, background);
        picture.end();
        panPicture_ = {std::move(image), area,           viewport_.pan,
                       viewport_.zoom,   viewport_.size, background.rgba()};
    }
    painter.fillRect(shown.toAlignedRect().united(painter.viewport()), background);
    painter.drawImage(panPicture_.area.topLeft() + viewport_.pan - panPicture_.pan, panPicture_.image);
}

void RelationshipGraphView::paintScene(QPainter& painter, const QColor& background) const {
    // Colours are flattened onto the background: the raster engine draws translucent ones many times
    // slower, and a cast of hundreds has as many lines.
    const QList<Character>& characters = viewModel_.characters();
    if (characters.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(viewport_.transform(), true);

    // Faction outlines.
    for (const GroupCluster& cluster : clusters_) {
        const QColor color = cluster.color.isValid() ? cluster.color : Theme::SystemColors::gray.color();
        painter.setBrush(paintedOver(withOpacity(color, 0.07), background));
        QPen outline(paintedOver(withOpacity(color, 0.3), background), 1.5, Qt::SolidLine, Qt::FlatCap,
                     Qt::MiterJoin);
        outline.setDashPattern({6 / 1.5, 5 / 1.5});
        painter.setPen(outline);
        painter.drawEllipse(cluster.center, cluster.radius, cluster.radius);
        painter.setPen(
            Theme::Colors::ownOrTextOn(withOpacity(color, 0.85), background, Theme::kBodyTextContrast));
        drawCentredText(painter, {cluster.center.x(), cluster.center.y() - cluster.radius - 14}, cluster.name,
                        Theme::serifFont(12, QFont::DemiBold));
    }

    // Role rings.
    const QSizeF plane = planeFor(viewport_.size);
    const QPointF centre(plane.width() / 2, plane.height() / 2);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype i = 0; i < ringRadii_.size(); ++i) {
        const double r = ringRadii_[i];
        if (r <= 10) continue;
        QPen ring(paintedOver(Theme::SystemColors::secondary.color(0.1), background), 1, Qt::SolidLine,
                  Qt::FlatCap, Qt::MiterJoin);
        ring.setDashPattern({5, 7});
        painter.setPen(ring);
        painter.drawEllipse(centre, r, r);
        if (i < ringLabels.size()) {
            painter.setPen(Theme::SystemColors::secondary.color(0.38));
            drawCentredText(painter, {centre.x(), centre.y() - r - 11}, ringLabels[i],
                            Theme::systemFont(9, QFont::Medium));
        }
    }

    // Relationship lines, each with its dot, one-sided ones with an arrow. While everything moves they
    // are drawn without smoothing their edges: a long wide smoothed line costs the raster engine
    // several times a plain one, and hundreds of them do not fit in a frame; the picture at rest is
    // smoothed again.
    painter.setRenderHint(QPainter::Antialiasing, !isMoving());
    for (const EdgeLine& line : lines_) {
        const bool hovered = hoveredPair_ == line.key;
        const QColor color =
            paintedOver(withOpacity(line.color, hovered ? 1.0 : line.endOpacity * 0.6), background);
        // Round caps send every line down the raster engine's general path filler, many times slower
        // than its line rasterizer; a solid line's ends lie under the nodes, and a square cap reaches
        // as far as a round one, so dashes keep their lengths.
        QPen pen(color, line.width, Qt::SolidLine, line.dash.isEmpty() ? Qt::FlatCap : Qt::SquareCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        if (!line.dash.isEmpty()) {
            // Qt measures dashes in pen widths.
            QVector<qreal> pattern;
            for (qreal d : line.dash) pattern.append(d / line.width);
            pen.setDashPattern(pattern);
        }
        painter.setPen(pen);
        painter.drawLine(line.from, line.to);
        if (line.arrow) {
            const Arrow arrow = arrowOn(line.from, line.to);
            painter.setPen(QPen(color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF{arrow.wingA, arrow.tip, arrow.wingB});
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const double dot = hovered ? 5 : 4;
        painter.drawEllipse(line.middle(), dot, dot);
        painter.setBrush(Qt::NoBrush);
    }

    painter.setRenderHint(QPainter::Antialiasing);

    // Nodes, the hovered one on top.
    const GraphVisibility visibility(
        characters, viewModel_.relationships(),
        {viewModel_.selectedGroupFilter(), viewModel_.relationshipShowOrphansOnly(), false});
    const bool factionColours = viewModel_.relationshipShowGroups();
    const Character* hovered = nullptr;
    // While the zoom moves, every node is copied from its picture at the zoom the move began at.
    const double stretch = viewMotion_->isRunning() && zoomFrom_ > 0 ? viewport_.zoom / zoomFrom_ : 1;
    const auto drawNode = [&](const Character& c) {
        const QPointF at = positions_.value(*c.id);
        std::optional<QColor> colour;
        if (factionColours) colour = FocusChart::factionColor(c);
        painter.setOpacity(visibility.opacityForNode(*c.id));
        // The disc that hides the lines' ends comes with the node's kept picture.
        CharacterNodeView::paint(painter, at, c, nodeHover_->amount(*c.id), colour, PortraitCache::shared(),
                                 true, background, stretch);
    };
    for (const Character& c : characters) {
        if (!c.id || !positions_.contains(*c.id) || !visibility.isNodeVisible(*c.id)) continue;
        if (hoveredNode_ == c.id) {
            hovered = &c;
            continue;
        }
        drawNode(c);
    }
    if (hovered) drawNode(*hovered);
    painter.restore();
}

void RelationshipGraphView::wheel(QWheelEvent* event) {
    stopViewportMotion();
    if (event->modifiers() & Qt::ControlModifier) {
        const std::optional<double> factor = wheelZoomFactor(wheelDelta(*event));
        if (factor && viewport_.applyZoom(*factor, event->position())) viewportChanged();
    } else {
        const QPointF step = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                           : QPointF(event->angleDelta()) / 120 * 40;
        if (step.isNull()) return;
        viewport_.pan += step;
        viewport_.endPan();
        viewportChanged();
    }
    event->accept();
}

QMenu* RelationshipGraphView::makeContextMenu(QPointF viewPoint) {
    const QList<Character>& characters = viewModel_.characters();
    // Only shown nodes answer: the group filter hides, the orphan filter only dims.
    const GraphVisibility visibility(characters, viewModel_.relationships(),
                                     {viewModel_.selectedGroupFilter(), false, false});
    Positions shown;
    for (const Character& c : characters)
        if (c.id && positions_.contains(*c.id) && visibility.isNodeVisible(*c.id))
            shown.insert(*c.id, positions_.value(*c.id));
    if (const std::optional<qint64> id = nearestNode(shown, viewport_.modelPoint(viewPoint)))
        for (const Character& c : characters)
            if (c.id == id) return nodeMenu(c);
    const std::optional<PairKey> pair = nearestPairKey(lines_, viewport_.modelPoint(viewPoint));
    return pair ? edgeMenu(*pair) : nullptr;
}

namespace {

QString typeText(const Relationship& r) {
    return toRaw(fromRaw<RelationshipType>(r.relationshipType).value_or(RelationshipType::other));
}

}  // namespace

QMenu* RelationshipGraphView::nodeMenu(const Character& character) {
    auto* menu = new QMenu(canvas_);
    menu->setObjectName(QStringLiteral("graphNodeMenu"));
    const QFont font = menu->font();
    QAction* focus = menu->addAction(Icons::icon(QStringLiteral("scope")),
                                     QStringLiteral("Focus on ") + menuText(character.name, font));
    connect(focus, &QAction::triggered, this, [this, character] { focusOn(character); });
    menu->addSeparator();
    const qint64 id = *character.id;
    QAction* add =
        menu->addAction(Icons::icon(QStringLiteral("plus.circle")), QStringLiteral("Add Relationship\u2026"));
    add->setEnabled(viewModel_.characters().size() > 1);
    connect(add, &QAction::triggered, this, [this, id] {
        contextMenuCharacterId_ = id;
        openEditPanel(std::nullopt, id);
    });
    QList<Relationship> own;
    for (const Relationship& r : viewModel_.relationships())
        if (r.characterAId == id || r.characterBId == id) own.append(r);
    if (own.isEmpty()) return menu;
    menu->addSeparator();
    menu->addAction(QStringLiteral("Edit Relationship:"))->setEnabled(false);
    for (const Relationship& r : own) {
        const qint64 partner = r.characterAId != id ? r.characterAId : r.characterBId;
        QString name = QStringLiteral("Unknown");
        for (const Character& c : viewModel_.characters())
            if (c.id == partner) {
                name = c.name;
                break;
            }
        // Indented under the label.
        QAction* edit = menu->addAction(
            Icons::icon(QStringLiteral("pencil")),
            QStringLiteral("    ") + menuText(name, font) + QStringLiteral(" (") + typeText(r) + u')');
        connect(edit, &QAction::triggered, this, [this, r] { openEditPanel(r, std::nullopt); });
    }
    return menu;
}

QMenu* RelationshipGraphView::edgeMenu(const PairKey& key) {
    QList<Relationship> pair;
    for (const Relationship& r : viewModel_.relationships())
        if (PairKey::of(r) == key) pair.append(r);
    if (pair.isEmpty()) return nullptr;
    auto* menu = new QMenu(canvas_);
    menu->setObjectName(QStringLiteral("graphEdgeMenu"));
    for (qsizetype i = 0; i < pair.size(); ++i) {
        const Relationship& r = pair[i];
        if (i > 0) menu->addSeparator();
        QAction* edit =
            menu->addAction(Icons::icon(QStringLiteral("pencil")), QStringLiteral("Edit ") + typeText(r));
        connect(edit, &QAction::triggered, this, [this, r] { openEditPanel(r, std::nullopt); });
        QAction* remove =
            menu->addAction(Icons::icon(QStringLiteral("trash")), QStringLiteral("Delete ") + typeText(r));
        connect(remove, &QAction::triggered, this, [this, r] { confirmDelete(r); });
    }
    return menu;
}

void RelationshipGraphView::confirmDelete(const Relationship& relationship) {
    // A failure shows in the message bar.
    RelationshipEditPanel::askDelete(this,
                                     [this, relationship] { viewModel_.deleteRelationship(relationship); });
}

void RelationshipGraphView::showContextMenu(QPointF viewPoint, QPoint globalPos) {
    QMenu* menu = makeContextMenu(viewPoint);
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

}  // namespace quillory
