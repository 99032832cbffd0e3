/*
 * Shows one character's relationships as a chart, with the character above and a card for each
 * connected partner, and opens relationships for editing. `refresh()` is the centre: it rereads
 * the view model, rebuilds `connections_`, and then has the header fitted and the chart laid out
 * again. `layout_` and `connections_` share their indices, and painting, hit testing and keyboard
 * movement all read them. The inner chart widget handles input and keeps a painted picture, which
 * must be invalidated when the drawing changes. Escape, the clear button and the character's
 * disappearance all end in `endFocus()`.
 */
#include "Views/Cast/CharacterFocusView.h"

#include <algorithm>

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "ViewModels/CastArea.h"
#include "ViewModels/FieldWatch.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/Graph/GraphInput.h"
#include "Views/Cast/Graph/PairGroups.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PaintedBoard.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Components/QuickStroke.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using Field = CastArea::Field;

namespace {

constexpr double lineInset = 46;  // where a connector leaves and meets a node
// The area of a partner's card, used both for finding the card under the pointer and for scrolling
// it into sight.
constexpr QSizeF cardSize(100, 140);
// How many relationship types a card lists before the rest are summed up as "+n more".
constexpr int typeRows = 3;

// Types are stored as text. One that is not recognised is shown as `other` and not dropped.
RelationshipType typeOf(const Relationship& r) {
    return fromRaw<RelationshipType>(r.relationshipType).value_or(RelationshipType::other);
}

QFont typeRowFont() {
    // Bold: at this size thin strokes never reach their colour.
    return Theme::systemFont(9, QFont::Bold);
}

// The focused character's avatar, three quarters of the graph's size.
class FocusAvatar : public QWidget {
  public:
    // Takes callbacks and not values: `refresh()` replaces the character and the colour depends on
    // a setting, so both are asked for at each paint. A plain `update()` is then enough to show
    // new data.
    FocusAvatar(std::function<const Character&()> character, std::function<std::optional<QColor>()> colour,
                QWidget* parent)
        : QWidget(parent), character_(std::move(character)), colour_(std::move(colour)) {
        setFixedSize(64, 64);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setClipRect(rect());
        // Moves the origin to the middle of the 64 by 64 widget before scaling, so the avatar
        // shrinks around its own centre.
        painter.translate(32, 32);
        painter.scale(0.75, 0.75);
        CharacterNodeView::paint(painter, {0, 0}, character_(), false, colour_(), PortraitCache::shared());
    }

  private:
    std::function<const Character&()> character_;
    std::function<std::optional<QColor>()> colour_;
};

}  // namespace

// The chart's drawing area: connectors, the focused node and one card per partner; clicks open cards.
class CharacterFocusView::Chart : public QWidget {
  public:
    // Created without a parent; the scroll area takes ownership in `setWidget`. The view is held
    // by reference and has to outlive the chart, which it does as its ancestor.
    explicit Chart(CharacterFocusView& view) : QWidget(), view_(view) {
        setObjectName(QStringLiteral("focusChart"));
        setAccessibleName(QStringLiteral("Relationship chart"));
        setFocusPolicy(Qt::StrongFocus);
    }

    // The partner the keyboard is on: the one Return opens.
    std::optional<int> current() const {
        // `current_` may point past the end after a refresh with fewer partners. It is clamped on
        // reading: a stored 4 with three partners gives 2. With no partners there is no current
        // card.
        if (view_.connections().isEmpty()) return std::nullopt;
        return std::clamp(current_, 0, int(view_.connections().size()) - 1);
    }

    // The drawing changed: painted afresh at the next paint.
    void invalidate() {
        // A null pixmap has a different size from the chart, and that mismatch is what makes the
        // next paint redraw it. `update()` alone would copy the old picture again.
        cache_ = QPixmap();
        update();
    }

  protected:
    // Kept as a picture: scrolling repaints strips of the chart, and the full drawing of dozens of
    // curved connectors costs far more than copying it.
    void paintEvent(QPaintEvent*) override {
        // A check reading the painted texts needs them painted on the chart, not copied.
        if (InkAreas::recording()) {
            QPainter painter(this);
            view_.paintChart(painter);
            paintCurrent(painter);
            return;
        }
        const qreal ratio = devicePixelRatioF();
        // The picture is kept in device pixels: a 400 by 300 chart at a ratio of 1.5 needs 600 by
        // 450. A move to a screen with another ratio changes this size and so forces a redraw.
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        // The palette key is compared too, since the drawing takes its colours in part from the
        // palette and a switch of appearance leaves the size as it was.
        if (cache_.size() != pixels || cachedPalette_ != palette().cacheKey()) {
            cache_ = QPixmap(pixels);
            cache_.setDevicePixelRatio(ratio);
            // A new pixmap's contents are undefined, and the chart's background has to show
            // between the nodes.
            cache_.fill(Qt::transparent);
            cachedPalette_ = palette().cacheKey();
            QPainter painter(&cache_);
            view_.paintChart(painter);
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, cache_);
        // The focus ring is painted over the copy and is not part of it, so moving between cards
        // does not cost a full redraw.
        paintCurrent(painter);
    }
    void paintCurrent(QPainter& painter) const {
        const std::optional<int> at = current();
        // Drawn only while the chart has the keyboard, so the ring does not suggest that Return
        // would work when the focus is elsewhere.
        if (!hasFocus() || !at) return;
        const auto place = view_.chartLayout().childPositions.constFind(*at);
        if (place == view_.chartLayout().childPositions.cend()) return;
        painter.setRenderHint(QPainter::Antialiasing);
        // Half the avatar's size plus 6, which leaves a gap between the portrait and the ring.
        const double r = CharacterNodeView::avatarSize / 2.0 + 6;
        Decor::paintCurrentRing(&painter, QRectF(place->x() - r, place->y() - r, 2 * r, 2 * r), r);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        reveal();
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
    // Return or Enter opens the current card and the arrows move to another one. Everything else
    // goes to the base class, so that outer widgets and shortcuts still get it.
    void keyPressEvent(QKeyEvent* event) override {
        const std::optional<int> at = current();
        const int key = event->key();
        // The keypad modifier is let through because Enter on the keypad carries it, as do the
        // arrow keys on macOS.
        if (!at || (event->modifiers() & ~Qt::KeypadModifier)) return QWidget::keyPressEvent(event);
        const QHash<int, QPointF>& places = view_.chartLayout().childPositions;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A menu opened from the keyboard has no pointer position to use, so the avatar's
            // centre serves as its place.
            const QPointF place = places.value(*at);
            view_.openCard(*at, mapToGlobal(place.toPoint()));
            return;
        }
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
            return QWidget::keyPressEvent(event);
        // Looks for the partner with the lowest score in the pressed direction. A partner for
        // which `towardScore` gives no value is passed over.
        std::optional<int> best;
        double bestScore = 0;
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            if (it.key() == *at) continue;
            const std::optional<double> score = towardScore(key, places.value(*at), *it);
            if (score && (!best || *score < bestScore)) best = it.key(), bestScore = *score;
        }
        // At the edge the press still counts as handled, so the scroll area does not scroll on it.
        if (!best) return;
        current_ = *best;
        reveal();
        update();
    }

    // A name its node cuts short shows whole on hover.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return QWidget::event(event);
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<QString> name = view_.cutNameAt(help->pos()))
            showWholeTip(help->globalPos(), *name, this);
        else
            QToolTip::hideText();
        // Handled in both cases. The name is looked up at each request because the chart is one
        // widget and its nodes have no tooltips of their own.
        return true;
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        if (const std::optional<int> card = view_.cardAt(event->position()))
            view_.openCard(*card, event->globalPosition().toPoint());
    }

  private:
    // The current card wholly in sight in the chart's scroll view.
    void reveal() {
        const std::optional<int> at = current();
        // The chart's parent is the scroll area's viewport and the area itself is one level up.
        // Outside a scroll area there is nothing to reveal.
        auto* area = parentWidget() ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget()) : nullptr;
        if (!at || !area) return;
        const QPointF place = view_.chartLayout().childPositions.value(*at);
        // Works on the card's middle and not the avatar's: the card starts 46 above the avatar's
        // centre and is 140 high, so its middle lies 24 below that centre. The margins of 58 and
        // 78 are half the card plus 8 to spare.
        area->ensureVisible(int(place.x()), int(place.y() - lineInset + cardSize.height() / 2),
                            int(cardSize.width() / 2) + 8, int(cardSize.height() / 2) + 8);
    }

    CharacterFocusView& view_;
    QPixmap cache_;
    qint64 cachedPalette_ = 0;
    int current_ = 0;
};

CharacterFocusView::CharacterFocusView(CastArea& viewModel, Character focusCharacter,
                                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      focusId_(focusCharacter.id.value_or(0)),
      focusCharacter_(std::move(focusCharacter)),
      onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("characterFocusView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: the character, its role and faction, its count of partners, and the two actions.
    auto* header = new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(0.6), 0, this);
    header->setObjectName(QStringLiteral("focusHeader"));
    header_ = header;
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(16, 10, 16, 10);
    rows->setSpacing(10);
    topRow_ = new QHBoxLayout;
    topRow_->setSpacing(14);
    rows->addLayout(topRow_);
    // The return type is spelt out because a deduced one would be a copy, and the stored function
    // would then hand out a reference to a temporary.
    avatar_ = new FocusAvatar([this]() -> const Character& { return focusCharacter_; },
                              [this] { return nodeColor(focusCharacter_); }, header);
    topRow_->addWidget(avatar_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    name_ = new QLabel(header);
    name_->setObjectName(QStringLiteral("focusName"));
    name_->setTextFormat(Qt::PlainText);
    QFont nameFont = Theme::TextStyles::title3();
    nameFont.setBold(true);
    name_->setFont(nameFont);
    details_ = new QLabel(header);
    details_->setObjectName(QStringLiteral("focusDetails"));
    details_->setTextFormat(Qt::PlainText);
    details_->setFont(Theme::TextStyles::subheadline());
    tintText(details_, Theme::SystemColors::secondary);
    count_ = new QLabel(header);
    count_->setObjectName(QStringLiteral("focusCount"));
    count_->setFont(Theme::TextStyles::caption());
    tintText(count_, Theme::SystemColors::secondary);
    for (QLabel* line : {name_, details_, count_}) {
        // Sized by the header, not by the texts: a long name is cut to the room there is.
        line->setMinimumWidth(0);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lines->addWidget(line);
    }
    topRow_->addLayout(lines, 1);
    actions_ = new QWidget(header);
    auto* buttons = new QHBoxLayout(actions_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(14);
    buttons->addStretch(1);
    add_ = new QPushButton(Icons::icon(QStringLiteral("plus.circle")), tr("Add Relationship"), actions_);
    add_->setObjectName(QStringLiteral("focusAddRelationship"));
    styleBorderedButton(add_, Theme::SystemColors::accent);
    connect(add_, &QPushButton::clicked, this, [this] { openPanel(std::nullopt, focusId_); });
    buttons->addWidget(add_);
    auto* clear = new QPushButton(tr("Clear Focus"), actions_);
    clear->setObjectName(QStringLiteral("clearFocus"));
    clear->setToolTip(tr("Clear Focus (Escape)"));
    // The icon is tinted for the label colour on the blue button, so it is made again together
    // with the style when the appearance changes.
    onAppearanceChange(clear, [clear] {
        styleProminentButton(clear, Theme::SystemColors::blue);
        clear->setIcon(
            Icons::tinted(QStringLiteral("xmark.circle"), prominentLabel(Theme::SystemColors::blue)));
    });
    connect(clear, &QPushButton::clicked, this, &CharacterFocusView::endFocus);
    buttons->addWidget(clear);
    topRow_->addWidget(actions_);
    // The header's width decides where the buttons go and how much of the name fits, so its
    // resizes lead to `placeHeader()`.
    header->installEventFilter(this);
    column->addWidget(header);
    column->addWidget(Decor::divider(this));

    body_ = new QStackedWidget(this);
    scroll_ = new QScrollArea(body_);
    scroll_->setObjectName(QStringLiteral("focusChartScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // `relayout()` gives the chart its size. A resizable widget would have it overridden by the
    // scroll area.
    scroll_->setWidgetResizable(false);
    chart_ = new Chart(*this);
    scroll_->setWidget(chart_);
    // The chart takes the keyboard itself, with a current card; the view around it only scrolls.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Resizes are watched on the viewport, because its size and not the area's is what the chart
    // is laid out in.
    scroll_->viewport()->installEventFilter(this);
    body_->addWidget(scroll_);

    empty_ = new EmptyState(16, body_);
    empty_->setObjectName(QStringLiteral("focusEmptyState"));
    empty_->addSymbol(QStringLiteral("person.badge.plus"), 52, {Theme::SystemColors::secondary, 0.8});
    emptyText_ = empty_->addText(QString(), Theme::TextStyles::title3(), {Theme::SystemColors::secondary, 1},
                                 QStringLiteral("focusEmptyText"));
    emptyAdd_ = empty_->addButton(tr("Add Relationship"), QMargins(12, 4, 12, 4), 0,
                                  QStringLiteral("focusEmptyAddRelationship"));
    connect(emptyAdd_, &QPushButton::clicked, this, [this] { openPanel(std::nullopt, focusId_); });
    body_->addWidget(empty_);
    column->addWidget(body_, 1);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape also works while the focus is on a child, such as the chart or a button.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CharacterFocusView::endFocus);

    // The fields `refresh()` depends on; the one for groups comes in through `nodeColor()`. A
    // change to one of them rebuilds the whole view.
    new FieldWatch(
        viewModel_,
        {Field::characters, Field::relationships, Field::relationshipShowConflictOnly,
         Field::relationshipShowGroups},
        [this] { refresh(); }, this);
    // Portraits can become ready after the first paint. The chart must be invalidated, as its kept
    // picture still shows the node without the portrait, whereas the avatar is painted directly.
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, this, [this] {
        chart_->invalidate();
        avatar_->update();
    });
    // Comes last because it writes to nearly every widget built above.
    refresh();
}

QWidget* CharacterFocusView::chart() const {
    return chart_;
}

// Several routes lead here and more than one can fire before the queued call runs. `closing_` lets
// the first through and is not reset in this code, so the callback runs at most once.
void CharacterFocusView::endFocus() {
    if (closing_) return;
    closing_ = true;
    // Queued: the close action deletes this view.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (onClose_) onClose_();
        },
        Qt::QueuedConnection);
}

// Gives no colour when groups are switched off, which the node painter receives as an empty
// optional.
std::optional<QColor> CharacterFocusView::nodeColor(const Character& character) const {
    if (!viewModel_.relationshipShowGroups()) return std::nullopt;
    return FocusChart::factionColor(character);
}

// Rebuilds everything shown from the view model. The character is found again by its id, because
// the copy held here may be older than the stored one. The texts have to be set before
// `placeHeader()`, which measures them, and the connections before `relayout()`, which counts
// them.
void CharacterFocusView::refresh() {
    const QList<Character>& characters = viewModel_.characters();
    const auto found = std::find_if(characters.cbegin(), characters.cend(),
                                    [this](const Character& c) { return c.id == focusId_; });
    if (found == characters.cend()) {
        // The character is gone: the focus goes with it.
        endFocus();
        return;
    }
    focusCharacter_ = *found;
    connections_ = FocusChart::filteredConnections(focusId_, characters, viewModel_.relationships(),
                                                   viewModel_.relationshipShowConflictOnly());

    QStringList details;
    if (focusCharacter_.characterRole) details.append(toRaw(*focusCharacter_.characterRole));
    if (focusCharacter_.group && !focusCharacter_.group->isEmpty()) {
        details.append(QStringLiteral("·"));
        details.append(focusCharacter_.group->simplified());
    }
    details_->setVisible(!details.isEmpty());
    // Kept whole, since the label may show a shortened form and a wider header must be able to
    // bring the rest back.
    detailsText_ = details.join(u' ');
    const qsizetype n = connections_.size();
    count_->setText(QString::number(n) + QStringLiteral(" connected character") +
                    (n == 1 ? QString() : QStringLiteral("s")));
    // A relationship needs a second character to lead to.
    const bool canAdd = characters.size() >= 2;
    add_->setEnabled(canAdd);
    emptyAdd_->setEnabled(canAdd);
    // With the conflict filter on, an empty chart does not mean that there are no relationships,
    // so the text names the filter.
    emptyText_->setText(viewModel_.relationshipShowConflictOnly()
                            ? QStringLiteral("No conflict relationships for ") +
                                  focusCharacter_.name.simplified()
                            : QStringLiteral("No relationships yet"));
    body_->setCurrentWidget(connections_.isEmpty() ? static_cast<QWidget*>(empty_) : scroll_);
    setPaintedItems(chart_, int(connections_.size()));
    placeHeader();
    relayout();
    avatar_->update();
}

// Decides whether the buttons share the name's row and shortens the texts to the room left. With a
// header of 700, an avatar of 64 and buttons of 250, `inside` is 590 and `beside` 326, so even a
// name of 400 keeps the buttons beside it and is cut. At 500, `beside` is 126, and a name of 150
// sends them to the row below.
void CharacterFocusView::placeHeader() {
    const QString name = focusCharacter_.name.simplified();
    const int inside = header_->width() - 32 - avatar_->width() - 14;
    const int beside = inside - 14 - actions_->sizeHint().width();
    const int wanted =
        std::max({name_->fontMetrics().horizontalAdvance(name),
                  details_->fontMetrics().horizontalAdvance(detailsText_), count_->sizeHint().width()});
    // The buttons stay beside the name while it fits there (or has 200 px); else they take a row below.
    const bool besideName = beside >= std::min(wanted, 200);
    auto* rows = static_cast<QVBoxLayout*>(header_->layout());
    // The buttons are moved only when their row changes. `indexOf` gives -1 when they are not in
    // the top row, and removing them from the layout they are not in has no effect.
    if (besideName != (topRow_->indexOf(actions_) >= 0)) {
        topRow_->removeWidget(actions_);
        rows->removeWidget(actions_);
        if (besideName)
            topRow_->addWidget(actions_);
        else
            rows->addWidget(actions_);
    }
    const int room = besideName ? beside : inside;
    const auto fit = [room](QLabel* label, const QString& text) {
        // In a very narrow header the room comes out negative, so it is held at 0.
        const QString shown = elidedText(label->fontMetrics(), text, Qt::ElideRight, std::max(room, 0));
        label->setText(shown);
        // The whole text goes into the tooltip when it was cut; otherwise an old tooltip is
        // cleared.
        label->setToolTip(shown == text ? QString() : text);
    };
    fit(name_, name);
    fit(details_, detailsText_);
}

// Lays the chart out for the visible size and the number of partners, then sizes the widget to the
// canvas. The explicit invalidation is needed because new connections can leave the size
// unchanged, and the old picture would then stay.
void CharacterFocusView::relayout() {
    layout_ = FocusChart::computeLayout(QSizeF(scroll_->viewport()->size()), connections_.size());
    chart_->resize(layout_.canvasSize.toSize());
    chart_->invalidate();
}

bool CharacterFocusView::eventFilter(QObject* watched, QEvent* event) {
    // The chart fills the scroll area's visible part at least.
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize) relayout();
    if (watched == header_ && event->type() == QEvent::Resize) placeHeader();
    // The resize is observed and passed on, so the watched widgets still handle it themselves.
    return QWidget::eventFilter(watched, event);
}

// Gives the index into `connections_` of the card at a point. An avatar centred on (150, 200) has
// a card from 100 to 200 across and from 154 to 294 down.
std::optional<int> CharacterFocusView::cardAt(QPointF chartPoint) const {
    for (auto it = layout_.childPositions.cbegin(); it != layout_.childPositions.cend(); ++it) {
        // The card hangs from its avatar's top: avatar, name and up to four type lines.
        const QRectF card(it->x() - cardSize.width() / 2, it->y() - lineInset, cardSize.width(),
                          cardSize.height());
        // The index is checked against the connections as well, so that a place without a partner
        // is never returned.
        if (card.contains(chartPoint) && it.key() < connections_.size()) return it.key();
    }
    return std::nullopt;
}

std::optional<QString> CharacterFocusView::cutNameAt(QPointF chartPoint) const {
    // The focused node, drawn larger: its avatar centred on its place, its name beneath.
    constexpr double scale = 1.15;
    // The factor of 1.15 is the one `paintChart()` draws the focused node with; the two must
    // agree, or the hover area drifts from the drawing.
    const QRectF focused(layout_.focusPos.x() - CharacterNodeView::nameWidth * scale / 2,
                         layout_.focusPos.y() - CharacterNodeView::avatarSize * scale / 2,
                         CharacterNodeView::nameWidth * scale,
                         CharacterNodeView::nodeSize().height() * scale);
    QString name;
    // Cards come first where they overlap the focused node's area.
    if (const std::optional<int> card = cardAt(chartPoint))
        name = connections_.at(*card).character.name;
    else if (focused.contains(chartPoint))
        name = focusCharacter_.name;
    if (name.isEmpty() || !CharacterNodeView::nameIsCut(name)) return std::nullopt;
    return name;
}

// Lists one edit action per relationship with the partner. An index out of range yields a default
// connection through `value()`, and so an empty menu.
QMenu* CharacterFocusView::cardMenu(int index) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("focusCardMenu"));
    for (const Relationship& r : connections_.value(index).relationships) {
        QAction* action = menu->addAction(Icons::icon(QStringLiteral("pencil")),
                                          QStringLiteral("Edit ") + toRaw(typeOf(r)));
        // The relationship is captured by copy: a refresh while the menu is open replaces
        // `connections_`, and a reference into it would dangle.
        connect(action, &QAction::triggered, this, [this, r] { openPanel(r, std::nullopt); });
    }
    return menu;
}

// One relationship opens its panel at once; with two or more, a menu asks which is meant. The
// index is checked because it comes from input.
void CharacterFocusView::openCard(int index, QPoint globalPos) {
    if (index < 0 || index >= connections_.size()) return;
    const QList<Relationship>& relationships = connections_[index].relationships;
    if (relationships.isEmpty()) return;
    if (relationships.size() == 1) return openPanel(relationships.first(), std::nullopt);
    QMenu* menu = cardMenu(index);
    // The menu's parent is this view, so without this every opened menu would stay until the view
    // is closed. `popup()` returns at once, which rules out deleting it here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// Serves both uses: an existing relationship to edit, or none together with the character to
// preselect for a new one. `open()` does not block, so the panel deletes itself on closing.
void CharacterFocusView::openPanel(std::optional<Relationship> existing, std::optional<qint64> preselectedA) {
    auto* panel = new RelationshipEditPanel(viewModel_, std::move(existing), preselectedA, this);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->open();
}

// Paints from back to front: connectors, discs of the background colour, the focused node, then
// the partners with their types. It is called both for the kept picture and for direct painting,
// so it must not rely on the painter's device.
void CharacterFocusView::paintChart(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF focus = layout_.focusPos;
    const QColor base = chart_->palette().color(QPalette::Window);

    // Connectors and their marks, beneath every node.
    for (qsizetype i = 0; i < connections_.size(); ++i) {
        const auto at = layout_.childPositions.constFind(int(i));
        if (at == layout_.childPositions.cend() || connections_[i].relationships.isEmpty()) continue;
        // The first relationship gives the line its colour, width and dashes; further ones are
        // hinted at by a second dot.
        const Relationship& first = connections_[i].relationships.first();
        const RelationshipType type = typeOf(first);
        const RelationshipStatus status =
            fromRaw<RelationshipStatus>(first.status).value_or(RelationshipStatus::active);
        const QPointF start(focus.x(), focus.y() + lineInset);
        const QPointF end(at->x(), at->y() - lineInset);
        // Half the height between the two ends, used as the reach of both control points, so the
        // curve leaves and arrives vertically. With the focus at y 100 and the partner at 300, the
        // line runs from 146 to 254, `d` is 54, and both control points lie at 200.
        const double d = (end.y() - start.y()) / 2;
        QPainterPath curve(start);
        curve.cubicTo(QPointF(start.x(), start.y() + d), QPointF(end.x(), end.y() - d), end);
        const double width = FocusChart::connectorWidth(first.intensity);
        // Flattened at the device's scale, so no corner shows on a high-density screen.
        const double scale = std::max(1.0, painter.deviceTransform().m11());
        // The curve is split into straight pieces in enlarged coordinates and then mapped back. At
        // a scale of 2 the pieces are fine enough for the doubled pixels, while the line keeps its
        // place.
        const QList<QPolygonF> flattened = curve.toSubpathPolygons(QTransform::fromScale(scale, scale));
        if (!flattened.isEmpty())
            quickStroke(painter, QTransform::fromScale(1 / scale, 1 / scale).map(flattened.first()),
                        paintedOver(withOpacity(color(type), 0.75), base), width, Graph::dashPattern(status));
        // The mean of the two centres is also the curve's midpoint, since the insets of 46 cancel
        // out: 100 and 300 give 200, as do 146 and 254. The dot therefore sits on the line.
        const QPointF middle = (focus + *at) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(color(type), 0.8));
        painter.drawEllipse(middle, 4, 4);
        if (connections_[i].relationships.size() > 1) {
            painter.setBrush(Theme::SystemColors::secondary.color(0.6));
            // Moved by 6 with a radius of 4, so the second dot overlaps the first and the pair
            // reads as one mark.
            painter.drawEllipse(middle + QPointF(6, 0), 4, 4);
        }
    }

    // Nodes hide the lines beneath them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(base);
    // The disc is enlarged like the focused node, so it covers the same circle.
    painter.drawEllipse(focus, CharacterNodeView::avatarSize / 2.0 * 1.15,
                        CharacterNodeView::avatarSize / 2.0 * 1.15);
    for (const QPointF& at : layout_.childPositions)
        painter.drawEllipse(at, CharacterNodeView::avatarSize / 2.0, CharacterNodeView::avatarSize / 2.0);

    // The focused character, a little larger.
    painter.save();
    // Translated before scaling, so the node grows around its place and not away from the chart's
    // origin. The saved state keeps the scale from reaching the partners.
    painter.translate(focus);
    painter.scale(1.15, 1.15);
    CharacterNodeView::paint(painter, {0, 0}, focusCharacter_, false, nodeColor(focusCharacter_),
                             PortraitCache::shared());
    painter.restore();

    // The partners, each with its first three types and a count of the rest.
    const QFont rowFont = typeRowFont();
    const QFontMetricsF metrics(rowFont);
    const QFontMetricsF nameMetrics(Theme::systemFont(11, QFont::Medium));
    for (qsizetype i = 0; i < connections_.size(); ++i) {
        const auto at = layout_.childPositions.constFind(int(i));
        if (at == layout_.childPositions.cend()) continue;
        const FocusChart::Connection& c = connections_[i];
        CharacterNodeView::paint(painter, *at, c.character, false, nodeColor(c.character),
                                 PortraitCache::shared());
        // The type rows start below the name, so its lines are counted: at least one, even for an
        // empty name, and at most two.
        const int nameLines =
            std::max(1, textLineCount(c.character.name, Theme::systemFont(11, QFont::Medium),
                                      CharacterNodeView::nameWidth, 2));
        // `y` is the top of the next row and moves down as rows are drawn: from the avatar's
        // centre past its lower half, the gap and the name, plus 5.
        double y = at->y() + CharacterNodeView::avatarSize / 2.0 + CharacterNodeView::nameSpacing +
                   nameLines * nameMetrics.height() + 5;
        painter.setFont(rowFont);
        for (qsizetype k = 0; k < std::min<qsizetype>(typeRows, c.relationships.size()); ++k) {
            const RelationshipType type = typeOf(c.relationships[k]);
            const QString text = toRaw(type);
            // Symbol of 8, gap of 3, then the text, centred as one block. A text 40 wide makes 51,
            // so the row starts 25.5 left of the centre and the text 11 further in.
            const double width = 8 + 3 + metrics.horizontalAdvance(text);
            const double left = at->x() - width / 2;
            // Centres the symbol in the row's height: with a height of 12 it starts 2 below the
            // top.
            const QRect symbol(int(left), int(y + (metrics.height() - 8) / 2), 8, 8);
            Icons::tinted(icon(type), Theme::Colors::glyph(color(type)).color()).paint(&painter, symbol);
            // Records where the symbol was drawn, with no text of its own; the text is noted
            // separately below.
            InkAreas::note(painter, symbol, {});
            // Small text: its colour reaches the floor on the chart with some to spare for smoothing.
            painter.setPen(Theme::readableOn(Theme::Colors::text(color(type)).color(), base,
                                             Theme::kBodyTextContrast * 1.5));
            painter.drawText(QPointF(left + 11, y + metrics.ascent()), text);
            InkAreas::note(painter, QRectF(left + 11, y, width - 11, metrics.height()), text);
            y += metrics.height() + 2;
        }
        // With five relationships, three are listed and the line reads "+2 more". With exactly
        // three there is no such line.
        if (c.relationships.size() > typeRows) {
            const QString more = QStringLiteral("+") + QString::number(c.relationships.size() - typeRows) +
                                 QStringLiteral(" more");
            QFont moreFont = Theme::systemFont(8);
            painter.setFont(moreFont);
            painter.setPen(Theme::SystemColors::secondary.color());
            const QFontMetricsF moreMetrics(moreFont);
            // `drawText` takes the baseline, so the ascent is added to the row's top. The noted
            // rectangle starts at the top itself.
            const QPointF start(at->x() - moreMetrics.horizontalAdvance(more) / 2, y + moreMetrics.ascent());
            painter.drawText(start, more);
            InkAreas::note(painter,
                           QRectF(start.x(), y, moreMetrics.horizontalAdvance(more), moreMetrics.height()),
                           more);
        }
    }
}

}  // namespace quillory

#include "moc_CharacterFocusView.cpp"
