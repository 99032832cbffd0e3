/*
 * Lays out and paints a scrolling board with one lane per beat: a head card, then a
 * sideways-scrolling row of scene cards. Each new outline is reconciled with the widgets already
 * there by item id, so a surviving lane or card is refilled and moved, and the leftovers are
 * deleted. Order lives in the layouts, while the hashes serve only for lookup. When the list of
 * ids changes on a visible board, places and pictures are taken before the lanes change and again
 * once the new layout has settled, and the pictures travel between the two. Clicks on the cards
 * and tiles leave as signals carrying the item, and nothing here edits the outline.
 */
#include "Views/Plot/Corkboard.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "Views/Components/Buttons.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/MovingPictures.h"
#include "Views/Components/TabChain.h"
#include "Views/Components/TextLines.h"
#include "Views/Components/ThinScrollBar.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int kBadge = 26;
// Left inset of the scene row and, on top of kPadX, of the synopsis. 12 + 36 = 48 is also where
// the title starts (kPadX 12 + kBadge 26 + a gap of 10), so a change of the badge size has to be
// matched here to keep title and synopsis aligned.
constexpr int kIndent = 36;
constexpr qreal kPadX = 12, kPadY = 8;
// Below this, the title gives up its line's right side to the badges and they take a row of their own.
constexpr qreal kTitleLeast = 160;
// Counted in heightForWidth, placeAddScene and paintEvent alike, which have to agree on where the
// second row stands.
constexpr qreal kRowGap = 6;

QFont serif(double size, QFont::Weight weight = QFont::Normal) {
    QFont font = Theme::systemFont(size, weight);
    font.setFamily(Fonts::serifFamily());
    return font;
}

// Titles and names are drawn at a single baseline, so line breaks become spaces first. A "\r\n"
// pair turns into two spaces.
QString oneLine(QString text) {
    return text.replace(u'\n', u' ').replace(u'\r', u' ');
}

QString sceneCountText(qsizetype count) {
    return QStringLiteral("%1 scene%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

// An id that matches no listed character gives the same empty result as an item without one, so
// callers then draw no name.
std::optional<QString> povName(const OutlineItem& item, const QList<Character>& characters) {
    if (!item.povCharacterId) return std::nullopt;
    for (const Character& c : characters)
        if (c.id && c.id == item.povCharacterId) return c.name;
    return std::nullopt;
}

// --- BeatCard ---

BeatCard::BeatCard(QWidget* parent) : BoardCard(parent), addScene_(new QPushButton(this)) {
    setObjectName(QStringLiteral("beatCard"));
    // The width stretches with the lane, while the height is pinned to what heightForWidth answers
    // for that width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addScene_->setObjectName(QStringLiteral("addSceneButton"));
    addScene_->setText(QStringLiteral("Add Scene"));
    addScene_->setAccessibleName(QStringLiteral("Add Scene"));
    addScene_->setFont(Theme::systemFont(11));
    addScene_->setCursor(Qt::PointingHandCursor);
    addScene_->setAutoDefault(false);
    onAppearanceChange(addScene_, [this] {
        addScene_->setIcon(Icons::tinted(QStringLiteral("plus"), Theme::Colors::gold.color()));
        styleBorderedButton(addScene_, Theme::Colors::gold);
    });
    addScene_->setIconSize(QSize(11, 11));
}

// The name and the count are compared along with the beat, because a renamed character or an added
// scene changes the card while the beat itself stays equal.
void BeatCard::setBeat(const OutlineItem& beat, std::optional<QString> povName, qsizetype sceneCount) {
    if (beat == item_ && povName == povName_ && sceneCount == sceneCount_) return;
    // Has to be worked out before the fields below are overwritten, since it compares against the
    // old ones. All of these can change the height or decide whether the badges move to their own
    // row.
    const bool reflow = beat.synopsis != item_.synopsis || beat.title != item_.title ||
                        beat.tension != item_.tension || povName != povName_ || sceneCount != sceneCount_;
    item_ = beat;
    povName_ = std::move(povName);
    sceneCount_ = sceneCount;
    setAccessibleName(beat.title);
    if (reflow) {
        // A new text can change the height at the same width. The layout has to be told, and the
        // button placed by hand, because no resize event need follow. Both steps read the fields
        // just assigned.
        updateGeometry();
        placeAddScene();
    }
    update();
}

bool BeatCard::event(QEvent* event) {
    // The title, the name and the synopsis, whichever of them was cut short, show whole on hover.
    if (event->type() == QEvent::ToolTip &&
        showCutTextsOnHover(static_cast<QHelpEvent*>(event), this,
                            {item_.title, povName_.value_or(QString()), item_.synopsis}))
        return true;
    return BoardCard::event(event);
}

// Adds up, from right to left, what paintEvent draws: the button, the count chip (text + 12) if
// there are scenes, and the tension pill (a 6 wide dot, a gap of 4, the text, 16 of padding), each
// followed by a gap of 10. A changed size there must be changed here too, or title and badges
// overlap.
qreal BeatCard::badgesWidth() const {
    qreal used = addScene_->sizeHint().width() + 10;
    if (sceneCount_ > 0) used += oneLineAdvance(sceneCountText(sceneCount_), Theme::systemFont(10)) + 12 + 10;
    used += 6 + 4 + oneLineAdvance(toRaw(item_.tension), Theme::systemFont(10, QFont::Medium)) + 16 + 10;
    return used;
}

bool BeatCard::badgesBelow(qreal width) const {
    qreal titleNeeds = oneLineAdvance(item_.title, serif(13, QFont::DemiBold));
    if (povName_) titleNeeds += oneLineAdvance(*povName_, Theme::systemFont(10)) + 24;
    const qreal room = width - 2 * kPadX - kBadge - 10 - badgesWidth();
    // A long title needs no more than kTitleLeast to keep the badges beside it. At width 400 with
    // 200 of badges the room is 400 - 24 - 26 - 10 - 200 = 140: a title needing 300 sends them
    // below (140 < 160), one needing 100 keeps them beside it.
    return room < std::min(titleNeeds, kTitleLeast);
}

void BeatCard::placeAddScene() {
    const QSize button = addScene_->sizeHint();
    // The button's row starts at 8 beside the title, or at 8 + 26 + 6 = 40 below it. The button is
    // centred on the badge height, which gives the same middle line as badgesMid in paintEvent.
    const qreal row = badgesBelow(width()) ? kPadY + kBadge + kRowGap : kPadY;
    addScene_->setGeometry(int(width() - kPadX - button.width()), int(row + (kBadge - button.height()) / 2.0),
                           button.width(), button.height());
}

int BeatCard::heightForWidth(int width) const {
    // Without a synopsis the card is 8 + 26 + 8 = 42 high, or 74 with the badges on a second row.
    // A synopsis adds a gap of 5 and one to three lines.
    qreal height = kPadY + kBadge + kPadY;
    if (badgesBelow(width)) height += kRowGap + kBadge;
    if (!item_.synopsis.isEmpty()) {
        const QFont font = serif(11);
        // The font, the width and the limit of three lines must match the drawTextLines call in
        // paintEvent, or the text is clipped or leaves a gap. The floor of 40 keeps the width
        // positive on a very narrow card.
        height += 5 + QFontMetricsF(font).height() *
                          textLineCount(item_.synopsis, font, std::max(40.0, width - 2 * kPadX - kIndent), 3);
    }
    return int(std::ceil(height));
}

QSize BeatCard::sizeHint() const {
    return {400, heightForWidth(width() > 0 ? width() : 400)};
}

void BeatCard::resizeEvent(QResizeEvent* event) {
    // The width moves the button's right edge and can also switch it between the two rows.
    // paintEvent measures from the button's geometry, so it has to be placed before the next
    // paint.
    placeAddScene();
    BoardCard::resizeEvent(event);
}

void BeatCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one so that the border, up to 1.5 wide and centred on the edge, is not cut off by
    // the widget.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor tension = tensionColor(item_.tension);
    if (selected_) {
        painter.setBrush(withOpacity(tension, 0.12));
        painter.setPen(QPen(tension, 1.5));
    } else {
        painter.setBrush(palette().color(QPalette::Base));
        painter.setPen(QPen(withOpacity(Theme::SystemColors::gray.color(), 0.15), 1));
    }
    painter.drawRoundedRect(area, 8, 8);
    // What the card's marks and texts are drawn on, to keep the tension's hue where it reads.
    const QColor cardFill = painter.brush().color();
    // Adjusts the ink against what really lies behind it: the page, the card's fill, which is
    // translucent when selected, then the tint of the badge or pill. It does so for both pages in
    // turn, the second starting from the first's result. A tint of 0 means the ink stands straight
    // on the card.
    const auto readable = [&](QColor ink, double tint, double floor) {
        for (const Theme::Color& page : {Theme::Colors::paper, Theme::Colors::parchment})
            ink = Theme::readableOn(
                ink, paintedOver(withOpacity(tension, tint), paintedOver(cardFill, page.color())),
                floor + 0.1);
        return ink;
    };

    // Type badge.
    const QRectF badge(kPadX, kPadY, kBadge, kBadge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tension, 0.15));
    painter.drawRoundedRect(badge, 5, 5);
    Icons::tinted(icon(item_.type), readable(tension, 0.15, Theme::kGlyphContrast))
        .paint(&painter, QRectF(badge.center() - QPointF(6, 6), QSizeF(12, 12)).toRect());
    InkAreas::note(painter, QRectF(badge.center() - QPointF(6, 6), QSizeF(12, 12)), {});

    // From the right: count chip, tension badge (left of the Add Scene button), beside the title or,
    // when the card is too narrow for both, on a row of their own under it.
    const bool below = badgesBelow(width());
    // Runs leftward as the badges are drawn: each one ends at this edge and then moves it past
    // itself and a gap of 10. What is left in the end bounds the title.
    qreal right = addScene_->geometry().left() - 10;
    // The middle line of the badges: 34 + 6 + 13 = 53 on their own row, or 21, the type badge's
    // own centre, beside the title.
    const qreal badgesMid = below ? badge.bottom() + kRowGap + kBadge / 2.0 : badge.center().y();
    if (sceneCount_ > 0) {
        const QFont font = Theme::systemFont(10);
        const QString text = sceneCountText(sceneCount_);
        const QFontMetricsF metrics(font);
        const QRectF chip(right - metrics.horizontalAdvance(text) - 12, badgesMid - metrics.height() / 2 - 2,
                          metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
        painter.setBrush(Theme::Colors::vellum.color());
        painter.drawRoundedRect(chip, 8, 8);
        painter.setFont(font);
        painter.setPen(Theme::readableOn(Theme::Colors::sepia.color(), Theme::Colors::vellum.color(),
                                         Theme::kBodyTextContrast + 0.4));
        painter.drawText(chip, Qt::AlignCenter, text);
        InkAreas::noteText(painter, chip, Qt::AlignCenter, text);
        painter.setPen(Qt::NoPen);
        right = chip.left() - 10;
    }
    {
        const QFont font = Theme::systemFont(10, QFont::Medium);
        const QString text = toRaw(item_.tension);
        const QFontMetricsF metrics(font);
        const qreal inner = 6 + 4 + metrics.horizontalAdvance(text);
        const QRectF pill(right - inner - 16, badgesMid - metrics.height() / 2 - 3, inner + 16,
                          metrics.height() + 6);
        painter.setBrush(withOpacity(tension, 0.1));
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.setBrush(tension);
        painter.drawEllipse(QRectF(pill.left() + 8, badgesMid - 3, 6, 6));
        painter.setFont(font);
        // Ten-pixel text draws fainter than its colour: held higher than the floor.
        painter.setPen(readable(tension, 0.1, Theme::kBodyTextContrast * 1.5));
        const QRectF level(pill.left() + 8 + 6 + 4, pill.top(), metrics.horizontalAdvance(text) + 1,
                           pill.height());
        painter.drawText(level, Qt::AlignVCenter | Qt::AlignLeft, text);
        InkAreas::noteText(painter, level, Qt::AlignVCenter | Qt::AlignLeft, text);
        // With the badges below, the title's line is free up to the card's right padding.
        right = below ? width() - kPadX : pill.left() - 10;
    }

    // Title, then the point-of-view name, on the line between the badge and the badges at the right.
    const qreal mid = badge.center().y();
    qreal left = badge.right() + 10;
    const QFont titleFont = serif(13, QFont::DemiBold);
    const QFontMetricsF titleMetrics(titleFont);
    QString pov;
    qreal povWidth = 0;
    const QFont povFont = Theme::systemFont(10);
    if (povName_) {
        pov = oneLine(*povName_);
        // The name takes its text plus 14 (a 10 wide icon and a gap of 4), but at most a third of
        // the line. On a line of 300 it gets up to 100, which leaves the title 300 - 110 = 190.
        povWidth = std::min<qreal>(QFontMetricsF(povFont).horizontalAdvance(pov) + 14, (right - left) / 3);
    }
    // Clamped because a very narrow card can leave a negative span. The name's width is then
    // negative as well, and the name is not drawn.
    const qreal titleRoom = std::max<qreal>(0, right - left - (povWidth > 0 ? povWidth + 10 : 0));
    const QString title = elidedText(titleMetrics, oneLine(item_.title), Qt::ElideRight, titleRoom);
    const QString shownPov =
        povWidth > 0 ? elidedText(QFontMetricsF(povFont), pov, Qt::ElideRight, povWidth - 14) : QString();
    painter.setFont(titleFont);
    painter.setPen(Theme::Colors::ink.color());
    // drawText takes a baseline at a point, so the text is lowered by about half its ascent to
    // look centred on the line.
    painter.drawText(QPointF(left, mid + titleMetrics.ascent() / 2 - 2), title);
    InkAreas::noteText(painter, QPointF(left, mid + titleMetrics.ascent() / 2 - 2), title);
    if (povWidth > 0) {
        // The name follows the title as drawn after eliding, so it sits right behind a short title
        // instead of in a fixed column.
        left += titleMetrics.horizontalAdvance(title) + 10;
        // Ten-pixel text draws fainter than its colour: held higher than the floor, as the tension is.
        const QColor dust = readable(Theme::Colors::inkDust.color(), 0, Theme::kBodyTextContrast * 1.5);
        Icons::tinted(QStringLiteral("person.fill"), dust)
            .paint(&painter, QRect(int(left), int(mid - 5), 10, 10));
        InkAreas::note(painter, QRect(int(left), int(mid - 5), 10, 10), {});
        const QFontMetricsF metrics(povFont);
        painter.setFont(povFont);
        painter.setPen(dust);
        painter.drawText(QPointF(left + 14, mid + metrics.ascent() / 2 - 1), shownPov);
        InkAreas::noteText(painter, QPointF(left + 14, mid + metrics.ascent() / 2 - 1), shownPov);
    }

    if (!item_.synopsis.isEmpty()) {
        painter.setPen(Theme::Colors::sepia.color());
        // Starts at 34 + 5 = 39, or at 71 under a second row of badges, the same steps that
        // heightForWidth adds up.
        const qreal top = badge.bottom() + (below ? kRowGap + kBadge : 0) + 5;
        drawTextLines(&painter, QPointF(kPadX + kIndent, top), width() - 2 * kPadX - kIndent, item_.synopsis,
                      serif(11), 3);
    }
}

// --- AddTile ---

AddTile::AddTile(const QString& text, Shape shape, QWidget* parent)
    : QPushButton(text, parent), shape_(shape) {
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AddTile::sizeHint() const {
    // The column shape has a fixed size whatever its text. The row shape fits its text, with the
    // same 14 + 15 + 8 = 37 before it that paintEvent leaves for the margin, the icon and the gap.
    if (shape_ == Shape::column) return {160, 120};
    const QFontMetrics metrics(Theme::systemFont(12));
    return {14 + 15 + 8 + metrics.horizontalAdvance(text()) + 14, std::max(15, metrics.height()) + 18};
}

void AddTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool column = shape_ == Shape::column;
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor gold = Theme::Colors::gold.color();
    painter.setBrush(withOpacity(Theme::Colors::parchment.color(), isDown() ? 0.9 : (column ? 0.5 : 0.6)));
    QPen dash(withOpacity(gold, column ? 0.4 : 0.5), 1.5);
    // Qt counts dash patterns in pen widths, so dividing by the width of 1.5 gives dashes of 5 or
    // 6 and gaps of 4 in real units.
    dash.setDashPattern(column ? QList<qreal>{5 / 1.5, 4 / 1.5} : QList<qreal>{6 / 1.5, 4 / 1.5});
    painter.setPen(dash);
    painter.drawRoundedRect(area, 8, 8);
    const QColor sepia = Theme::Colors::sepia.color();
    if (column) {
        const QFont font = Theme::systemFont(10);
        const QFontMetricsF metrics(font);
        // Centres icon, gap and text as one block. With text 12 high in a tile of 120, the block
        // is 22 + 6 + 12 = 40 high, so the icon starts at 40 and the text at 68.
        const qreal top = area.center().y() - (22 + 6 + metrics.height()) / 2;
        Icons::tinted(QStringLiteral("plus.circle"), Theme::Colors::glyph(Theme::Colors::gold).color())
            .paint(&painter, QRect(int(area.center().x() - 11), int(top), 22, 22));
        painter.setOpacity(1);
        InkAreas::note(painter, QRect(int(area.center().x() - 11), int(top), 22, 22), {});
        painter.setFont(font);
        painter.setPen(sepia);
        painter.drawText(QRectF(area.left(), top + 28, area.width(), metrics.height()), Qt::AlignCenter,
                         text());
    } else {
        const QFont font = Theme::systemFont(12);
        Icons::tinted(QStringLiteral("plus.circle"), Theme::Colors::glyph(Theme::Colors::gold).color())
            .paint(&painter, QRect(14, int(area.center().y() - 7.5), 15, 15));
        painter.setOpacity(1);
        InkAreas::note(painter, QRect(14, int(area.center().y() - 7.5), 15, 15), {});
        painter.setFont(font);
        painter.setPen(sepia);
        painter.drawText(QRectF(14 + 15 + 8, 0, width() - 37, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }
}

// --- BeatLane ---

BeatLane::BeatLane(QWidget* parent)
    : QWidget(parent),
      card_(new BeatCard(this)),
      row_(new QScrollArea(this)),
      tile_(new AddTile(QStringLiteral("Add Scene"), AddTile::Shape::column)) {
    setObjectName(QStringLiteral("beatLane"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(card_);

    tile_->setObjectName(QStringLiteral("addSceneTile"));
    auto* strip = new QWidget;
    rowLayout_ = new QHBoxLayout(strip);
    rowLayout_->setContentsMargins(4, 4, 4, 4);
    rowLayout_->setSpacing(12);
    // The tile was made without a parent and gets one here. Scene cards are later inserted from
    // index 0, so the tile and the stretch stay behind them.
    rowLayout_->addWidget(tile_);
    rowLayout_->addStretch(1);
    // QScrollArea takes ownership of the strip, and the strip's layout has to be in place before
    // this call. The call also turns on the strip's background fill, so the next line must come
    // after it.
    row_->setWidget(strip);
    strip->setAutoFillBackground(false);  // the lane's page shows through
    row_->setWidgetResizable(true);
    row_->setFrameShape(QFrame::NoFrame);
    // A thin bar shows while the cards overflow the row; a horizontal wheel or Shift with the wheel
    // also scrolls it, and a focused card is brought into view.
    ThinScrollBar::install(row_, Qt::Horizontal);
    row_->setProperty("scrollsAcross", true);
    row_->viewport()->installEventFilter(this);
    row_->viewport()->setAutoFillBackground(false);
    // Fixed, so a lane keeps its height with few or many scenes and with or without the bar. The 8
    // covers the strip's top and bottom margins of 4.
    row_->setFixedHeight(PlotCard::cardSize.height() + 6 + 8 + ThinScrollBar::thickness);
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(kIndent, 0, 0, 0);
    indented->addWidget(row_);
    stack->addLayout(indented);
}

// Turns a vertical wheel with Shift held into sideways scrolling of this row. One ordinary notch
// of 120 moves it by 60, and the scroll bar keeps the value within its range. Returning true stops
// the event, so the board does not scroll down as well; a wheel without Shift passes on.
bool BeatLane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == row_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ShiftModifier && wheel->angleDelta().y() != 0) {
            QScrollBar* bar = row_->horizontalScrollBar();
            bar->setValue(bar->value() - wheel->angleDelta().y() / 2);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BeatLane::reveal(QWidget* card) {
    row_->ensureWidgetVisible(card, 12, 0);
}

// Read from the layout because the hash of cards has no order. The tile fails the cast and the
// stretch has no widget, so both drop out.
QList<PlotCard*> BeatLane::sceneCards() const {
    QList<PlotCard*> cards;
    for (int i = 0; i < rowLayout_->count(); ++i)
        if (auto* card = qobject_cast<PlotCard*>(rowLayout_->itemAt(i)->widget())) cards.append(card);
    return cards;
}

// --- CorkboardView ---

CorkboardView::CorkboardView(QWidget* parent)
    : QScrollArea(parent),
      content_(new QWidget),
      addBeat_(new AddTile(QStringLiteral("Add Beat"), AddTile::Shape::row)) {
    setObjectName(QStringLiteral("corkboardView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(28);
    addBeat_->setObjectName(QStringLiteral("addBeatTile"));
    auto* tileRow = new QHBoxLayout;
    tileRow->setContentsMargins(24, 0, 0, 0);
    tileRow->addWidget(addBeat_);
    tileRow->addStretch(1);
    // The tile's row and the stretch stay the last two entries. Lanes are inserted before them,
    // counting from 0, and the stretch keeps a short board at the top.
    column_->addLayout(tileRow);
    column_->addStretch(1);
    setWidget(content_);
    // The page under the board, a shade off the cards in either appearance.
    onAppearanceChange(this, [this] {
        QPalette shade = content_->palette();
        shade.setColor(QPalette::Window, Theme::Colors::parchment.color());
        content_->setPalette(shade);
        content_->setAutoFillBackground(true);
    });
    connect(addBeat_, &QPushButton::clicked, this, &CorkboardView::addBeatRequested);
    motion_ = new MovingPictures(viewport());
    // Scrolling shows the real lanes again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, motion_, &MovingPictures::finish);
}

// Places are relative to the viewport, so they include the scroll position and can be tested
// against the visible area. The tile shares the map with the beats, so no beat may have the id
// addBeatKey.
QHash<qint64, QRect> CorkboardView::placesInView() const {
    QHash<qint64, QRect> places;
    for (auto it = lanes_.cbegin(); it != lanes_.cend(); ++it)
        places.insert(it.key(), QRect((*it)->mapTo(viewport(), QPoint()), (*it)->size()));
    places.insert(addBeatKey, QRect(addBeat_->mapTo(viewport(), QPoint()), addBeat_->size()));
    return places;
}

// Grabs the widget as it is now, so the picture of a lane about to go must be taken before it is
// deleted. A key without a lane gives a null pixmap.
QPixmap CorkboardView::pictureOf(qint64 key) const {
    QWidget* part = key == addBeatKey ? static_cast<QWidget*>(addBeat_) : lanes_.value(key);
    return part ? part->grab() : QPixmap();
}

// Call once per card, when it is made: a second call would send each signal twice. The item is
// read when the signal fires, so a card refilled with new data reports the current one.
void CorkboardView::wire(BoardCard* card) {
    connect(card, &BoardCard::clicked, this, [this, card] { Q_EMIT cardClicked(card->item()); });
    connect(card, &BoardCard::doubleClicked, this, [this, card] { Q_EMIT cardDoubleClicked(card->item()); });
    connect(card, &BoardCard::editRequested, this, [this, card] { Q_EMIT editRequested(card->item()); });
    connect(card, &BoardCard::menuRequested, this,
            [this, card](const QPoint& at) { Q_EMIT menuRequested(card->item(), at); });
}

BeatLane* CorkboardView::makeLane() {
    auto* lane = new BeatLane(content_);
    // Shown now, not on the layout's queued show: a lane that moves in is placed in the same turn.
    lane->show();
    wire(lane->card_);
    // The button on the head card and the tile at the end of the row send the same request, with
    // the beat the lane holds at the time of the click.
    connect(lane->card_->addSceneButton(), &QPushButton::clicked, this,
            [this, lane] { Q_EMIT addSceneRequested(lane->card_->item()); });
    connect(lane->tile_, &QPushButton::clicked, this,
            [this, lane] { Q_EMIT addSceneRequested(lane->card_->item()); });
    return lane;
}

// Brings the lane's cards in line with the new scenes. With cards 4, 5, 6 and new scenes 6, 4:
// card 6 moves to index 0, card 4 is then already at 1, and 5 is left over and deleted. The beat
// must have an id; scenes without one are skipped.
void CorkboardView::fillLane(BeatLane* lane, const OutlineItem& beat, const QList<OutlineItem>& scenes,
                             const QList<Character>& characters, const QSet<qint64>& selected) {
    lane->card_->setBeat(beat, povName(beat, characters), scenes.size());
    lane->card_->setSelected(selected.contains(*beat.id));

    QHash<qint64, PlotCard*> kept;
    int at = 0;
    for (const OutlineItem& scene : scenes) {
        if (!scene.id) continue;
        // Taking the card out of the old hash marks it as still in use; whatever remains there
        // after the loop has left this beat.
        PlotCard* card = lane->scenes_.take(*scene.id);
        if (card) {
            card->setItem(scene, povName(scene, characters));
            card->setSelected(selected.contains(*scene.id));
        } else {
            card = new PlotCard(scene, selected.contains(*scene.id), povName(scene, characters));
            wire(card);
            connect(card, &BoardCard::focused, lane, [lane, card] { lane->reveal(card); });
        }
        // A new card is not in the layout yet, so its index is -1 and it is inserted by the same
        // branch. Cards already in place are not touched.
        if (lane->rowLayout_->indexOf(card) != at) {
            lane->rowLayout_->removeWidget(card);
            lane->rowLayout_->insertWidget(at, card);
        }
        kept.insert(*scene.id, card);
        ++at;
    }
    // Deleting a card also removes it from the row's layout, so no empty place is left behind.
    qDeleteAll(lane->scenes_);
    lane->scenes_ = kept;
}

void CorkboardView::showOutline(const QList<OutlineItem>& beats, const Children& children,
                                const QList<Character>& characters, const QSet<qint64>& selected) {
    // The ids of the lanes and their cards, in order: a change of them moves the lanes.
    QList<qint64> ids;
    // Beats and scenes go into one flat list, so moving a scene between beats counts as a change:
    // beat 1 with 4 and 5, then beat 2, is 1, 4, 5, 2, and becomes 1, 4, 2, 5 when 5 moves.
    // `children` is asked again when the lanes are filled and has to give the same answer.
    for (const OutlineItem& beat : beats) {
        if (!beat.id) continue;
        ids.append(*beat.id);
        for (const OutlineItem& scene : children(*beat.id))
            if (scene.id) ids.append(*scene.id);
    }
    const bool listChanged = ids != shownIds_;
    shownIds_ = ids;
    // The first fill, a hidden board, reduced motion and a mere change of words all go without
    // animation.
    const bool moving = listChanged && !Motion::reduced() && viewport()->isVisible() && !lanes_.isEmpty();
    QHash<qint64, QRect> before;
    QHash<qint64, QPixmap> gone;
    if (moving) {
        // Must happen before the loop over the beats, which moves lanes and refills them, and
        // before the leftovers are deleted.
        before = placesInView();
        // From where the pictures stand when a change comes midway.
        for (auto it = before.begin(); it != before.end(); ++it)
            if (const auto now = motion_->placeOfKey(it.key())) it->moveTopLeft(now->topLeft().toPoint());
        // At this point `gone` holds each part in view, not only those that leave. moveLanes takes
        // out the ones that are still there, and the rest fade away.
        const QRect shown = viewport()->rect();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (it->intersects(shown)) gone.insert(it.key(), pictureOf(it.key()));
    }
    // The same lanes with new words: the motion under way goes on and shows them at its end.
    if (listChanged) motion_->finish();

    QHash<qint64, BeatLane*> kept;
    int at = 0;
    for (const OutlineItem& beat : beats) {
        // A repeated beat id is skipped: its lane was already taken from the hash, so going on
        // would make a second lane for the same beat.
        if (!beat.id || kept.contains(*beat.id)) continue;
        BeatLane* lane = lanes_.take(*beat.id);
        if (!lane) lane = makeLane();
        fillLane(lane, beat, children(*beat.id), characters, selected);
        if (column_->indexOf(lane) != at) {
            column_->removeWidget(lane);
            column_->insertWidget(at, lane);
        }
        kept.insert(*beat.id, lane);
        ++at;
    }
    qDeleteAll(lanes_);
    // Must come before moveLanes, which reads the new places and pictures through this hash.
    lanes_ = kept;
    orderTabs();
    if (moving) moveLanes(before, gone);
}

// Tab goes through the board as shown, whatever order its lanes and cards were made in: lane by lane
// (the beat, its scenes, "Add Scene"), then "Add Beat" last.
void CorkboardView::orderTabs() {
    QList<QWidget*> parts;
    for (BeatLane* lane : lanes()) {
        parts.append(lane->card_);
        for (PlotCard* card : lane->sceneCards()) parts.append(card);
        parts << lane->tile_ << lane;
    }
    parts.append(addBeat_);
    // Qualified because the member function of the same name would otherwise hide the free one.
    quillory::orderTabs(content_, parts);
}

void CorkboardView::moveLanes(const QHash<qint64, QRect>& before, QHash<qint64, QPixmap> gone) {
    // The lanes take their new places now; the pictures travel there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Layout changes wait as posted events. Unless they are delivered and the column is activated
    // first, the places read next would be the old ones and the pictures would have nowhere to
    // travel.
    column_->activate();
    const QHash<qint64, QRect> after = placesInView();
    const QRect shown = viewport()->rect();
    QList<MovingPictures::Piece> pieces;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // A lane that was not there before starts at its final place, so it only fades in. A part
        // that is out of view at both ends is left out, which saves grabbing it.
        const QRect from = before.value(it.key(), *it);
        if (!it->intersects(shown) && !from.intersects(shown)) continue;
        MovingPictures::Piece piece{pictureOf(it.key()), from, *it};
        piece.key = it.key();
        if (!before.contains(it.key())) piece.fromOpacity = 0;  // a new lane fades in where it stands
        pieces.append(piece);
        gone.remove(it.key());
    }
    // Only removed lanes are left here, since a part seen before and still on the board was taken
    // out above. They stay in place and fade from 1 to 0.
    for (auto it = gone.cbegin(); it != gone.cend(); ++it) {
        const QRect at = before.value(it.key());
        MovingPictures::Piece piece{*it, at, at, 1, 0};
        piece.key = it.key();
        pieces.prepend(piece);
    }
    motion_->setBackground(Theme::Colors::parchment.color());
    motion_->play(pieces, Motion::spring(0.3, 1.0));
}

// Changes only the highlight and leaves layout and contents alone. The ids can be dereferenced
// because items without one never get a lane or a card.
void CorkboardView::showSelection(const QSet<qint64>& selected) {
    for (BeatLane* lane : std::as_const(lanes_)) {
        lane->card_->setSelected(selected.contains(*lane->card_->item().id));
        for (PlotCard* card : std::as_const(lane->scenes_))
            card->setSelected(selected.contains(*card->item().id));
    }
}

// In board order, which the hash does not keep. The tile's row is a nested layout and the stretch
// a spacer, so neither has a widget to cast.
QList<BeatLane*> CorkboardView::lanes() const {
    QList<BeatLane*> shown;
    for (int i = 0; i < column_->count(); ++i)
        if (auto* lane = qobject_cast<BeatLane*>(column_->itemAt(i)->widget())) shown.append(lane);
    return shown;
}

// Looks through heads and scene cards alike, so ids have to be unique across beats and scenes, as
// the shared selection set also requires. Returns null when no shown card has the id.
BoardCard* CorkboardView::card(qint64 id) const {
    for (BeatLane* lane : std::as_const(lanes_)) {
        if (lane->card_->item().id == id) return lane->card_;
        if (PlotCard* scene = lane->scenes_.value(id)) return scene;
    }
    return nullptr;
}

}  // namespace quillory

#include "moc_Corkboard.cpp"
