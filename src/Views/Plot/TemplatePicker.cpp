/*
 * Offers the structure templates as painted cards and hands the chosen one to the OutlineArea.
 * TemplatePicker makes a TemplateCard for each entry of templates() and gives it two callbacks:
 * one goes through choose, the other sets the learning template directly. In a card, setHovered
 * drives an animated value between 0 and 1, which paintEvent reads as the lift and faceAt turns
 * into colours. Hover and focus together decide, in updateInfo, whether the card's information
 * button shows. refresh enables the cards only while the selected manuscript has an id.
 */
#include "Views/Plot/TemplatePicker.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/FadeTransition.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/TextLines.h"
#include "Views/Components/ThinScrollBar.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {
constexpr QSize kCard{152, 170};
constexpr int kRoom = 5;  // around the card: its shadow and the hover scale

// The card's look and its information button follow the hover together.
Motion::Curve hoverCurve() {
    return Motion::easeInOut(0.15);
}
}  // namespace

// --- TemplateCard ---

TemplateCard::TemplateCard(StructureTemplate structureTemplate, const QString& icon,
                           std::function<void()> action, std::function<void()> learnMoreAction,
                           QWidget* parent)
    : QAbstractButton(parent),
      template_(structureTemplate),
      icon_(icon),
      info_(new QToolButton(this)),
      hover_(this, 0.0, [this](const double&) { update(); }) {
    setObjectName(QStringLiteral("templateCard_") + toRaw(structureTemplate));
    setAccessibleName(displayName(structureTemplate));
    setAccessibleDescription(description(structureTemplate));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // One of the picker's cards: the arrows go to its neighbours, Return opens it as a click does.
    markBoardCard(this);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });

    info_->setObjectName(QStringLiteral("learnMore"));
    info_->setAccessibleName(QStringLiteral("Learn more about this method"));
    info_->setToolTip(QStringLiteral("Learn more about this method"));
    info_->setAutoRaise(true);
    info_->setIconSize(QSize(16, 16));
    info_->setCursor(Qt::PointingHandCursor);
    info_->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 8px; background: transparent; }"));
    onAppearanceChange(info_, [this] {
        info_->setIcon(Icons::tinted(QStringLiteral("info.circle.fill"),
                                     Theme::Colors::glyph(Theme::Colors::inkDust).color()));
    });
    // The size has to be settled before the move, which uses the button's width to put its right
    // edge on the card's, at x = 157.
    info_->adjustSize();
    info_->move(kRoom + kCard.width() - info_->width(), kRoom);
    info_->hide();
    infoFade_ = new FadeTransition(info_, FadeTransition::Style::fade);
    // The button's focus events don't reach the card's own focus handlers, so the card watches
    // them here. updateInfo, which the filter calls, needs infoFade_ to be set by then.
    info_->installEventFilter(this);
    connect(info_, &QToolButton::clicked, this,
            [learnMoreAction = std::move(learnMoreAction)] { learnMoreAction(); });
}

// The face plus its room on each side: 152 + 5 + 5 by 170 + 5 + 5, so 162 by 180.
QSize TemplateCard::sizeHint() const {
    return kCard.grownBy(QMargins(kRoom, kRoom, kRoom, kRoom));
}

// A repeated state returns early, so hoverChanged is sent only on a real change and a running
// animation isn't started again.
void TemplateCard::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    hover_.animateTo(hovered ? 1.0 : 0.0, hoverCurve());
    updateInfo();
    Q_EMIT hoverChanged(hovered);
}

// Focus counts as well as hover, so the button can be reached without a mouse, and it stays while
// it holds the focus itself. A disabled card asks for it to be hidden even under the pointer.
void TemplateCard::updateInfo() {
    infoFade_->setShown(isEnabled() && (hovered_ || hasFocus() || info_->hasFocus()), hoverCurve());
}

void TemplateCard::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void TemplateCard::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void TemplateCard::focusInEvent(QFocusEvent* event) {
    // Reads and clears the flag in one step, so it counts for a single arrival. Shift+Tab from
    // beyond the card finds it false and moves on to the button; the next Shift+Tab leaves the
    // button, the filter sets it true, and the focus rests on the card. Without the flag the card
    // would send the focus straight back to the button.
    const bool fromOwnInfo = std::exchange(infoLeftBackwards_, false);
    updateInfo();
    QAbstractButton::focusInEvent(event);
    // Shift+Tab meets the information button before its card, as Tab meets it after, so the
    // same count of either lands on the same place.
    if (event->reason() == Qt::BacktabFocusReason && !fromOwnInfo && info_->isVisible())
        info_->setFocus(Qt::BacktabFocusReason);
}

void TemplateCard::focusOutEvent(QFocusEvent* event) {
    updateInfo();
    QAbstractButton::focusOutEvent(event);
}

bool TemplateCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == info_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)) {
        // True only when the button loses focus through Shift+Tab. Gaining focus, or losing it to
        // a click or Tab, sets it false again, so no old value misleads focusInEvent.
        infoLeftBackwards_ = event->type() == QEvent::FocusOut &&
                             static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason;
        updateInfo();
    }
    return QAbstractButton::eventFilter(watched, event);
}

// White at rest, where the light variants read, and parchment hovered, where the appearance's own do.
// The colours ease with the fill and are held at their floors on it in between: in dark the two ends
// cross.
TemplateCard::Face TemplateCard::faceAt(double lift) {
    // The ends return their colours untouched. In between, at a lift of 0.5 for instance, the
    // hovered colour is laid at half opacity over the plain one, and the result is then made
    // readable on the ground.
    const auto eased = [lift](const QColor& plain, const QColor& hovered, const QColor& ground,
                              double floor) {
        if (lift <= 0) return plain;
        if (lift >= 1) return hovered;
        // With the allowance the other readable sides keep for smoothed strokes.
        return Theme::readableOn(paintedOver(withOpacity(hovered, lift), plain), ground, floor * 1.25);
    };
    const auto text = [&](const Theme::Color& c, const QColor& ground) {
        return eased(c.resolved(ColorScheme::light), c.color(), ground, Theme::kBodyTextContrast);
    };
    Face face;
    // The fill comes first because the colours below are measured against it, as badgeGround must
    // come before badge. Both grounds repeat the layers paintEvent draws, parchment over white and
    // gold at 0.15 over that, so a change there is needed here too.
    face.fill = paintedOver(Theme::Colors::parchment.color(lift), Qt::white);
    face.symbol = eased(Theme::Colors::sepia.resolved(ColorScheme::light),
                        Theme::Colors::glyph(Theme::Colors::gold).color(), face.fill, Theme::kGlyphContrast);
    face.name = text(Theme::Colors::ink, face.fill);
    face.description = text(Theme::Colors::text(Theme::Colors::inkDust), face.fill);
    face.badgeGround = paintedOver(Theme::Colors::gold.color(0.15), face.fill);
    face.badge = text(Theme::Colors::text(Theme::Colors::gold), face.badgeGround);
    return face;
}

void TemplateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF card(QPointF(kRoom, kRoom), QSizeF(kCard));
    const double lift = hover_.value();
    // Moving the origin to the card's centre and back makes it grow evenly instead of away from
    // the top left corner. At full lift the face gains about 2.3 on the left and right and 2.6
    // above and below, within kRoom.
    if (lift > 0) {
        const double scale = 1 + 0.03 * lift;
        painter.translate(card.center());
        painter.scale(scale, scale);
        painter.translate(-card.center());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(std::lround(Motion::mix(18, 31, lift)))));
    painter.drawRoundedRect(card.translated(0, 2).adjusted(-1, -1, 1, 1), 12, 12);
    painter.setBrush(QColor(Qt::white));
    painter.drawRoundedRect(card, 12, 12);
    if (lift > 0) {
        painter.setBrush(Theme::Colors::parchment.color(lift));
        painter.drawRoundedRect(card, 12, 12);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(Theme::Colors::gold.color(), 0.7 * lift), 1.5));
        // The inset is half the pen's width of 1.5, so the outline's outer edge lies on the card's
        // edge.
        painter.drawRoundedRect(card.adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    }
    // Set after the face and shadow are drawn, so a disabled card fades only its symbol, texts and
    // badge.
    if (!isEnabled()) painter.setOpacity(0.5);

    const Face face = faceAt(lift);
    const QRectF inner = card.adjusted(16, 16, -16, -16);
    const QFont nameFont = [] {
        QFont f = Theme::systemFont(13, QFont::DemiBold);
        f.setFamily(Fonts::serifFamily());
        return f;
    }();
    const QFont descriptionFont = Theme::systemFont(10);
    const QFont badgeFont = Theme::systemFont(10, QFont::Medium);
    const bool badge = template_ != StructureTemplate::custom;
    const QString badgeText = QStringLiteral("%1 beats").arg(beatCount(template_));
    const QFontMetricsF badgeMetrics(badgeFont);

    // From here y runs down the card. The inner area spans 21 to 159, so the symbol sits at 25 to
    // 53 and the name starts at 65. Each drawTextLines call adds what it returns, so the
    // description and badge move down with a longer name.
    qreal y = inner.top() + 4;
    const QRect symbol(int(inner.center().x() - 14), int(y), 28, 28);
    Icons::tinted(icon_, face.symbol).paint(&painter, symbol);
    InkAreas::note(painter, symbol, {});
    y += 28 + 12;
    painter.setPen(face.name);
    y += drawTextLines(&painter, QPointF(inner.left(), y), inner.width(), displayName(template_), nameFont, 2,
                       Qt::AlignHCenter);
    y += 12;
    painter.setPen(face.description);
    y += drawTextLines(&painter, QPointF(inner.left(), y), inner.width(), description(template_),
                       descriptionFont, 3, Qt::AlignHCenter);
    if (badge) {
        y += 12;
        const QSizeF size(badgeMetrics.horizontalAdvance(badgeText) + 16, badgeMetrics.height() + 6);
        // The pill follows the description but goes no lower than the inner area allows: 18 high,
        // it starts at 141 at the latest.
        const QRectF pill(
            QPointF(inner.center().x() - size.width() / 2, std::min(y, inner.bottom() - size.height())),
            size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Theme::Colors::gold.color(), 0.15));
        painter.drawRoundedRect(pill, 4, 4);
        painter.setFont(badgeFont);
        painter.setPen(face.badge);
        painter.drawText(pill, Qt::AlignCenter, badgeText);
        InkAreas::note(painter, pill, badgeText);
    }
}

// --- TemplatePicker ---

const QList<TemplatePicker::Entry>& TemplatePicker::templates() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The order here is the order of the cards.
    static const QList<Entry> list{
        {StructureTemplate::saveTheCat, QStringLiteral("doc.text.fill")},
        {StructureTemplate::herosJourney, QStringLiteral("shield.fill")},
        {StructureTemplate::threeAct, QStringLiteral("square.split.2x1.fill")},
        {StructureTemplate::fichteanCurve, QStringLiteral("waveform")},
        {StructureTemplate::custom, QStringLiteral("square.dashed")},
    };
    return list;
}

TemplatePicker::TemplatePicker(OutlineArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("templatePicker"));
    setAutoFillBackground(true);
    onAppearanceChange(this, [this] {
        QPalette p = palette();
        p.setColor(QPalette::Window, Theme::Colors::paper.color());
        setPalette(p);
    });

    // Scrolls when the column is too short for the heading and every row of cards.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("templateScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes at least the viewport's size, which gives the stretches above and below
    // the column equal spare height to share and so centres it.
    scroll->setWidgetResizable(true);
    ThinScrollBar::install(scroll, Qt::Vertical);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* column = new QVBoxLayout(content);
    column->setSpacing(32);
    column->addStretch(1);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(8);
    auto* symbol = new QLabel;
    tintSymbol(symbol, QStringLiteral("rectangle.grid.2x2"), 44, Theme::Colors::gold, 0.6);
    heading->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Build Your Plot Board"));
    title->setFont(Theme::Typography::displayTitle());
    tintText(title, Theme::Colors::ink);
    heading->addWidget(title, 0, Qt::AlignHCenter);
    auto* prompt = new QLabel(
        QStringLiteral("Choose a structural template to populate the board with placeholder beats,\n"
                       "or start from scratch with a blank canvas."));
    prompt->setFont(Theme::Typography::body());
    prompt->setAlignment(Qt::AlignHCenter);
    prompt->setWordWrap(true);
    tintText(prompt, Theme::Colors::sepia);
    heading->addWidget(prompt);
    column->addLayout(heading);

    // One row where the column allows, else centred rows: no card is cut off in a narrow column.
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("templateCards"));
    // The gap allows for the room inside the cards: 16 - 2 * 5 leaves 6 between the widgets, and
    // with 5 from each neighbour the faces stand 16 apart.
    auto* row = new FlowLayout(16 - 2 * kRoom, cards);
    row->setCentered(true);
    for (const Entry& entry : templates()) {
        const StructureTemplate t = entry.structureTemplate;
        auto* card = new TemplateCard(
            t, entry.icon, [this, t] { choose(t); },
            [this, t] { viewModel_.setSelectedLearningTemplate(t); });
        // A leaving card clears hovered_ only if it is still the one named there. If the next
        // card's enter comes first, the late leave doesn't wipe it out.
        connect(card, &TemplateCard::hoverChanged, this, [this, t](bool hovered) {
            if (hovered)
                hovered_ = t;
            else if (hovered_ == t)
                hovered_.reset();
        });
        cards_.append(card);
        row->addWidget(card);
    }
    column->addWidget(cards);
    column->addStretch(1);

    followFields(this, viewModel_, {OutlineArea::Field::selectedManuscript}, [this] { refresh(); });
    // Sets the cards' first state, so it has to come after the loop that fills cards_.
    refresh();
}

// A selected manuscript without an id counts the same as none: the cards are disabled and clicks
// on them do nothing.
void TemplatePicker::refresh() {
    const bool stored = viewModel_.selectedManuscript() && viewModel_.selectedManuscript()->id;
    for (TemplateCard* card : std::as_const(cards_)) card->setEnabled(stored);
}

// The custom choice adds a single medium-tension beat with an empty second text, and any other
// choice goes to applyStructureTemplate. The manuscript isn't checked here; refresh keeps the
// cards disabled while there is none with an id.
void TemplatePicker::choose(StructureTemplate structureTemplate) {
    if (structureTemplate == StructureTemplate::custom)
        viewModel_.createNewOutlineItem(QStringLiteral("New Beat"), QString(), OutlineItemType::beat,
                                        TensionLevel::medium);
    else
        viewModel_.applyStructureTemplate(structureTemplate);
}

}  // namespace quillory

#include "moc_TemplatePicker.cpp"
