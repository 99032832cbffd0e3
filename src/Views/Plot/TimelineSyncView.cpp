/*
 * Shows the timeline's scenes grouped by story date, with a side panel listing the dates on which
 * points of view clash. TimelineSyncView::refresh() drives it: it reads scenes and characters from
 * the view model, derives groups and issues, hands the issues to the list and builds a fresh page
 * of group widgets. Groups and issue list have no child widgets for their cards; they paint them,
 * taking the rectangles from their own cardRects(width). Height requests, painting and the group's
 * tooltips all go through those rectangles, so a change to insets, fonts or line limits must reach
 * both the measuring and the painting code. The rectangles are cached by width, and new data must
 * therefore drop the cache or replace the widget.
 */
#include "Views/Plot/TimelineSyncView.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/SplitPanes.h"
#include "Views/Components/TextLines.h"
#include "Views/Plot/POVCharacterInitial.h"
#include "Views/Plot/POVMarks.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

using Field = OutlineArea::Field;

// Margin between a group's box and its contents. The header, the cards and the minimum width all
// count it on both sides.
constexpr int kBoxInset = 16;
constexpr int kSpacing = 8;   // header to cards, and between rows of cards
constexpr int kCardGap = 12;  // between cards of a row
constexpr int kCardInset = 12;
// Side of the round point-of-view badge, and also the least height of a card's name row.
constexpr int kBadge = 22;
// Lines enough for any text a writer types.
constexpr int kAllLines = 1000;

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

constexpr int kIssueSide = 12;  // the list's margin beside each card, and inside it
constexpr int kIssueBelow = 8;

// Neither the date label nor the issue has a line limit: both wrap, a word longer than the card
// breaking where the line ends. Sizing and painting lay the card out by this one function.
constexpr int kIssueLines = 1000;

// Heights as measured, in fractions of a pixel. They are rounded up only once, when cardRects()
// adds them into a card's height.
struct IssueCardLayout {
    qreal label;  // the label's height; the issue starts 4 below it
    qreal issue;
};

// The label is counted as at least one bold line, so the issue below it keeps its place even when
// the label measures to nothing. The issue text has no such floor.
IssueCardLayout issueCardLayout(const ConcurrentIssue& issue, int textWidth) {
    return {std::max(textLinesHeight(issue.label, bold(Theme::TextStyles::caption()), textWidth, kIssueLines),
                     QFontMetricsF(bold(Theme::TextStyles::caption())).height()),
            textLinesHeight(issue.issue, Theme::TextStyles::caption(), textWidth, kIssueLines)};
}

}  // namespace

// --- TimelineSyncGroup ---

TimelineSyncGroup::TimelineSyncGroup(const QString& label, const QList<TimelineItem>& scenes,
                                     const QList<Character>& characters, bool hasIssue, QWidget* parent)
    : QWidget(parent), label_(label), hasIssue_(hasIssue) {
    setObjectName(QStringLiteral("timelineSyncGroup"));
    setAccessibleName(label);
    QHash<qint64, QString> names;
    // Characters without an id can't be pointed at by a scene and are left out. If an id came
    // twice, the first name would win.
    for (const Character& character : characters)
        if (character.id && !names.contains(*character.id)) names.insert(*character.id, character.name);
    cards_.reserve(scenes.size());
    for (const TimelineItem& item : scenes) {
        // The name stays empty both when the scene has no point of view and when its id matches
        // none of the characters. Either way the card is later drawn with the unknown name and the
        // question mark.
        Card card{item.scene.title, item.chapter.title, std::nullopt};
        if (item.scene.povCharacterId) {
            const auto found = names.constFind(*item.scene.povCharacterId);
            if (found != names.cend()) card.characterName = *found;
        }
        cards_.append(card);
    }
    // Without the height-for-width flag a layout would take the height from sizeHint(), worked out
    // for 600 pixels, and a narrower group, whose cards wrap into more rows, would be cut off.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList TimelineSyncGroup::cardNames() const {
    QStringList names;
    for (const Card& card : cards_) names.append(card.characterName.value_or(unknownPOVName()));
    return names;
}

// The width at which the unknown name still fits on one line beside the badge: with a name 70 wide
// that is 12 + 22 + 6 + 70 + 12 + 4 = 126. Longer character names don't widen it; they wrap. The
// result is shared by all groups and measured again only when the font's key changes.
int TimelineSyncGroup::minimumCardWidth() {
    // Asked for by every group on every layout pass; measuring the name each time dominated opening.
    static QString measuredFont;
    static int width = 0;
    const QFont font = bold(Theme::TextStyles::caption());
    if (font.key() != measuredFont) {
        measuredFont = font.key();
        width =
            kCardInset + kBadge + 6 + QFontMetrics(font).horizontalAdvance(unknownPOVName()) + kCardInset + 4;
    }
    return width;
}

// Built once per layout pass and handed to cardHeight(), so the metrics aren't looked up again for
// each card. Members are initialised in the order they are declared: the fonts must stay above the
// line heights, and the caption above the name font made from it.
struct TimelineSyncGroup::CardFonts {
    QFont caption = Theme::TextStyles::caption();
    QFont name = bold(caption);
    QFont chapter = Theme::TextStyles::caption2();
    int captionLine = QFontMetrics(caption).height();
    int nameLine = QFontMetrics(name).height();
    int chapterLine = QFontMetrics(chapter).height();
};

// The name, the title (two lines at most) and the chapter of a card `width` wide, each wrapping: the
// name and the chapter have no line limit.
int TimelineSyncGroup::cardHeight(const Card& card, int width, const CardFonts& fonts) {
    // Keeps the wrapping width positive however narrow the card is.
    const int textWidth = std::max(1, width - 2 * kCardInset);
    const QString name = card.characterName ? *card.characterName : unknownPOVName();
    const int nameLines = std::max(1, textLineCount(name, fonts.name, textWidth - kBadge - 6, kAllLines));
    // A one-line name 15 high still takes the badge's 22; two lines take 30.
    const int nameHeight = std::max(kBadge, nameLines * fonts.nameLine);
    // An empty title counts as one line, so the chapter below doesn't move up. Painting applies
    // the same floor and the same limit of two; change them together.
    const int titleLines = std::max(1, textLineCount(card.sceneTitle, fonts.caption, textWidth, 2));
    const int chapterLines =
        std::max(1, textLineCount(card.chapterTitle, fonts.chapter, textWidth, kAllLines));
    // With a 22 high name row, two title lines of 15 and one chapter line of 13, the card is 12 +
    // 22 + 6 + 30 + 6 + 13 + 12 = 101 high.
    return kCardInset + nameHeight + 6 + titleLines * fonts.captionLine + 6 +
           chapterLines * fonts.chapterLine + kCardInset;
}

// The wrapped label's height, at least 16. The cards start kSpacing below it, so a label that
// wraps pushes every row down.
int TimelineSyncGroup::headerHeight(int width) const {
    const QFont headline = bold(Theme::TextStyles::subheadline());
    const int lines = std::max(1, textLineCount(label_, headline, labelRoom(width), kAllLines));
    return std::max(lines * QFontMetrics(headline).height(), 16);
}

// Width left for the label after the clock, the gaps and, on a clash, the triangle. For a box 300
// wide and symbols of 15 that is 300 - 16 - 15 - 8 - 16 = 245, or 222 with the triangle.
int TimelineSyncGroup::labelRoom(int width) const {
    const int symbol = QFontMetrics(Theme::TextStyles::caption()).height();
    return std::max(1, width - kBoxInset - symbol - 8 - kBoxInset - (hasIssue_ ? symbol + 8 : 0));
}

// One rectangle per card, in the order of cards_, filling rows from left to right. Painting and
// tooltips use the index of a rectangle to find its card, so that order must hold.
QList<QRect> TimelineSyncGroup::cardRects(int width) const {
    // Layout asks every group for its height several times per pass, mostly at one width.
    if (width == cachedWidth_) return cachedRects_;
    QList<QRect> rects;
    if (cards_.isEmpty()) return rects;
    // Never less than one card's minimum: in a narrower box the card keeps its width and runs past
    // the right inset.
    const int inner = std::max(width - 2 * kBoxInset, minimumCardWidth());
    // The added gap makes up for the last card of a row having none after it. At width 600 with a
    // minimum card of 130, inner is 568 and (568 + 12) / (130 + 12) gives 4 columns.
    const int fitting = std::max(1, (inner + kCardGap) / (minimumCardWidth() + kCardGap));
    // Fewer cards than would fit share the whole row: at an inner width of 568, two cards are (568
    // - 12) / 2 = 278 wide each rather than leaving empty columns.
    const int columns = std::min<int>(fitting, int(cards_.size()));
    const int cardWidth = (inner - kCardGap * (columns - 1)) / columns;
    int top = kBoxInset + headerHeight(width) + kSpacing;
    rects.reserve(cards_.size());
    const CardFonts fonts;
    // The cards of a row share the tallest one's height.
    for (int first = 0; first < int(cards_.size()); first += columns) {
        const int last = std::min<int>(first + columns, int(cards_.size()));
        int height = 0;
        // The whole row is measured before any of it is placed, since its height isn't known until
        // the tallest card is.
        for (int i = first; i < last; ++i) height = std::max(height, cardHeight(cards_[i], cardWidth, fonts));
        for (int i = first; i < last; ++i)
            rects.append(QRect(kBoxInset + (i - first) * (cardWidth + kCardGap), top, cardWidth, height));
        top += height + kSpacing;
    }
    // One width is remembered, with no check on the cards. That works because the cards are set in
    // the constructor and refresh() makes new groups instead of changing old ones; code that edits
    // cards_ later must also reset this.
    cachedWidth_ = width;
    cachedRects_ = rects;
    return rects;
}

int TimelineSyncGroup::heightForWidth(int width) const {
    const QList<QRect> rects = cardRects(width);
    // The last card can stand for its whole row because a row shares one height. QRect::bottom()
    // is top + height - 1, hence the + 1.
    const int bottom = rects.isEmpty() ? kBoxInset + headerHeight(width) : rects.last().bottom() + 1;
    return bottom + kBoxInset;
}

QSize TimelineSyncGroup::sizeHint() const {
    return {600, heightForWidth(600)};
}

// Wide enough for a single column of cards, with the height that column needs.
QSize TimelineSyncGroup::minimumSizeHint() const {
    const int width = minimumCardWidth() + 2 * kBoxInset;
    return {width, heightForWidth(width)};
}

void TimelineSyncGroup::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the one-pixel border on pixel centres; on whole coordinates antialiasing
    // would smear it over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(hasIssue_ ? QPen(Theme::SystemColors::orange.color(0.3), 1) : QPen(Qt::NoPen));
    painter.setBrush(hasIssue_ ? Theme::SystemColors::orange.color(0.05) : Theme::Colors::vellum.color());
    painter.drawRoundedRect(box, 10, 10);

    // Header: clock, label, and the triangle on a clash.
    const QFont caption = Theme::TextStyles::caption();
    const QFont captionBold = bold(caption);
    const QFont headline = bold(Theme::TextStyles::subheadline());
    const int headerTop = kBoxInset;
    const QFontMetrics headlineMetrics(headline);
    const int symbol = QFontMetrics(caption).height();
    // Height of the label's first line, with the same floor of 16 as headerHeight(). Clock, label
    // and triangle are centred on it, so they stay on the first line when the label wraps.
    const int firstLine = std::max(headlineMetrics.height(), 16);
    int x = kBoxInset;
    Icons::tinted(QStringLiteral("clock"), Theme::Colors::glyph(Theme::Colors::gold).color())
        .paint(&painter, QRect(x, headerTop + (firstLine - symbol) / 2, symbol, symbol));
    InkAreas::note(painter, QRect(x, headerTop + (firstLine - symbol) / 2, symbol, symbol), {});
    x += symbol + 8;
    // The date has no line limit: it wraps, the triangle after it on its first line.
    painter.setPen(Theme::Colors::ink.color());
    const int room = labelRoom(width());
    drawTextLines(&painter, QPointF(x, headerTop + (firstLine - headlineMetrics.height()) / 2), room, label_,
                  headline, kAllLines);
    if (hasIssue_) {
        // A wrapped label is longer than its room, and the triangle then goes after the room's
        // edge. labelRoom() has kept that space: in a box 300 wide with symbols of 15, it runs
        // from 39 + 222 + 8 = 269 to 284, just at the inset.
        const int labelWidth = std::min(room, headlineMetrics.horizontalAdvance(label_));
        paintPOVMark(painter,
                     QRectF(x + labelWidth + 8, headerTop + (firstLine - symbol) / 2.0, symbol, symbol),
                     POVMark::warningTriangle, Theme::Colors::glyph(Theme::SystemColors::orange).color());
    }

    // Cards, only those the repaint reaches.
    const QList<QRect> rects = cardRects(width());
    const QFont caption2 = Theme::TextStyles::caption2();
    const QFontMetrics captionMetrics(caption);
    const QFontMetrics captionBoldMetrics(captionBold);
    for (int i = 0; i < int(rects.size()); ++i) {
        const QRect& card = rects[i];
        if (!event->rect().intersects(card)) continue;
        const Card& c = cards_[i];
        painter.setPen(Qt::NoPen);
        QColor tint =
            c.characterName ? povColor(*c.characterName) : Theme::SystemColors::secondary.color(0.06);
        if (c.characterName) tint.setAlphaF(0.08f);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(card), 8, 8);
        const int left = card.left() + kCardInset;
        const int textWidth = card.width() - 2 * kCardInset;
        const int rowTop = card.top() + kCardInset;
        const QRectF badge(left, rowTop, kBadge, kBadge);
        QString name;
        if (c.characterName) {
            POVCharacterInitial::paint(painter, badge, *c.characterName);
            // The tint is nearly transparent, so the name's colour is chosen against the tint laid
            // over parchment, not against the bare tint.
            painter.setPen(Theme::readableOn(povColor(*c.characterName),
                                             paintedOver(tint, Theme::Colors::parchment.color()),
                                             Theme::kBodyTextContrast + 0.4));
            name = *c.characterName;
        } else {
            // The question-mark circle, drawn to the badge's size.
            painter.setPen(QPen(Theme::Colors::sepia.color(), 1.2));
            // The brush still holds the card's tint here and would fill the ring.
            painter.setBrush(Qt::NoBrush);
            const QRectF ring = badge.adjusted(4, 4, -4, -4);
            painter.drawEllipse(ring);
            QFont mark = captionBold;
            // The ring is 22 - 8 = 14 across, which makes the mark 10 pixels high.
            mark.setPixelSize(std::max(8, int(ring.height() * 0.75)));
            painter.setFont(mark);
            painter.drawText(ring, Qt::AlignCenter, QStringLiteral("?"));
            InkAreas::noteText(painter, ring, Qt::AlignCenter, QStringLiteral("?"));
            name = unknownPOVName();
        }
        // The name has no line limit: it wraps beside the badge.
        const int nameLeft = left + kBadge + 6;
        const int nameWidth = std::max(1, card.right() - kCardInset - nameLeft);
        const int nameLines = std::max(1, textLineCount(name, captionBold, nameWidth, kAllLines));
        const int nameRow = std::max(kBadge, nameLines * captionBoldMetrics.height());
        // A name shorter than the badge is centred against it: one line of 15 in a row of 22
        // starts 3 pixels down. A taller name starts at the top of the row.
        drawTextLines(&painter,
                      QPointF(nameLeft, rowTop + (nameRow - nameLines * captionBoldMetrics.height()) / 2),
                      nameWidth, name, captionBold, kAllLines);
        const int titleTop = rowTop + nameRow + 6;
        painter.setPen(Theme::Colors::ink.color());
        const int titleLines = std::max(1, textLineCount(c.sceneTitle, caption, textWidth, 2));
        drawTextLines(&painter, QPointF(left, titleTop), textWidth, c.sceneTitle, caption, 2);
        const int chapterTop = titleTop + titleLines * captionMetrics.height() + 6;
        painter.setPen(Theme::Colors::sepia.color());
        drawTextLines(&painter, QPointF(left, chapterTop), textWidth, c.chapterTitle, caption2, kAllLines);
    }
}

bool TimelineSyncGroup::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QList<QRect> rects = cardRects(width());
    for (int i = 0; i < int(rects.size()); ++i) {
        if (!rects[i].contains(help->pos())) continue;
        // The title keeps two lines; cut there, it shows whole on hover.
        const Card& card = cards_[i];
        const int textWidth = rects[i].width() - 2 * kCardInset;
        // Counting up to three lines is enough to tell whether the title goes past the two that
        // are painted.
        if (textLineCount(card.sceneTitle, Theme::TextStyles::caption(), textWidth, 3) > 2) {
            QToolTip::showText(help->globalPos(), card.sceneTitle, this, rects[i]);
            return true;
        }
    }
    // Reached between cards and over titles that fit: a tip left from another card is taken down,
    // and ignoring the event lets Qt offer it to the parent widget.
    QToolTip::hideText();
    event->ignore();
    return true;
}

// --- TimelineIssueList ---

TimelineIssueList::TimelineIssueList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("timelineIssues"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The cache has to go with the old issues: paintEvent() uses each rectangle's index to look up an
// issue, and rectangles left from a longer list would reach past the end of a shorter one. A new
// list also has a new height, so the layout is told as well as the painter.
void TimelineIssueList::setIssues(QList<ConcurrentIssue> issues) {
    issues_ = std::move(issues);
    cachedRects_.clear();
    updateGeometry();
    update();
}

QList<QRect> TimelineIssueList::cardRects(int width) const {
    if (const auto cached = cachedRects_.constFind(width); cached != cachedRects_.cend()) return *cached;
    QList<QRect> rects;
    rects.reserve(issues_.size());
    // The floor of 25 leaves at least one pixel of text width between the two inner margins.
    const int cardWidth = std::max(2 * kIssueSide + 1, width - 2 * kIssueSide);
    const int textWidth = cardWidth - 2 * kIssueSide;
    int top = 0;
    for (const ConcurrentIssue& issue : issues_) {
        const IssueCardLayout laid = issueCardLayout(issue, textWidth);
        // Rounded up so the last line isn't clipped: 15.2 + 4 + 30.4 = 49.6 becomes 50, and the
        // card 74 high.
        const int height = 2 * kIssueSide + int(std::ceil(laid.label + 4 + laid.issue));
        rects.append(QRect(kIssueSide, top, cardWidth, height));
        top += height + kIssueBelow;
    }
    // Holds up to four widths; a fifth empties the cache first, so dragging the splitter doesn't
    // make it grow without end.
    if (cachedRects_.size() >= 4) cachedRects_.clear();
    cachedRects_.insert(width, rects);
    return rects;
}

// Includes the gap below the last card. An empty list has no height at all.
int TimelineIssueList::heightForWidth(int width) const {
    const QList<QRect> rects = cardRects(width);
    return rects.isEmpty() ? 0 : rects.last().bottom() + 1 + kIssueBelow;
}

QSize TimelineIssueList::sizeHint() const {
    return {260, heightForWidth(260)};
}

void TimelineIssueList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRect> rects = cardRects(width());
    const QFont labelFont = bold(Theme::TextStyles::caption());
    const QFont textFont = Theme::TextStyles::caption();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRect& card = rects[i];
        if (!event->rect().intersects(card)) continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::SystemColors::orange.color(0.08));
        painter.drawRoundedRect(QRectF(card), 8, 8);
        // Its width equals the text width cardRects() measured with, so laying the card out again
        // gives the same heights and the issue text lands where room was made for it.
        const QRect inner = card.adjusted(kIssueSide, kIssueSide, -kIssueSide, -kIssueSide);
        const IssueCardLayout laid = issueCardLayout(issues_[i], inner.width());
        painter.setPen(Theme::readableOn(
            Theme::Colors::gold.color(),
            paintedOver(Theme::SystemColors::orange.color(0.08), Theme::Colors::parchment.color()),
            Theme::kBodyTextContrast + 0.4));
        drawTextLines(&painter, inner.topLeft(), inner.width(), issues_[i].label, labelFont, kIssueLines);
        painter.setPen(Theme::Colors::text(Theme::SystemColors::orange).color());
        drawTextLines(&painter, QPointF(inner.left(), inner.top() + laid.label + 4), inner.width(),
                      issues_[i].issue, textFont, kIssueLines);
    }
}

// --- TimelineSyncView ---

TimelineSyncView::TimelineSyncView(OutlineArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("timelineSyncView"));
    QSplitter* split = tabSplitter(this, QStringLiteral("timelineSyncSplit"));
    QWidget* panel = nullptr;
    QVBoxLayout* panelColumn = sidePane(split, QStringLiteral("timelineIssuesPanel"), 220, 300, &panel);
    fillWith(panel, Theme::Colors::vellum);
    QLabel* title = tintedLabel(QStringLiteral("Timeline Issues"), Theme::TextStyles::headline(),
                                Theme::Colors::sepia, panel);
    auto* titleRow = new QVBoxLayout;
    titleRow->setContentsMargins(16, 16, 16, 16);
    titleRow->addWidget(title);
    panelColumn->addLayout(titleRow);
    // A book can clash on hundreds of dates: the list scrolls rather than stretching the window.
    issuesScroll_ = new QScrollArea(panel);
    issuesScroll_->setObjectName(QStringLiteral("timelineIssuesList"));
    // The list follows the viewport's width and grows in height by its heightForWidth(), which is
    // what makes the cards wrap instead of running off the side.
    issuesScroll_->setWidgetResizable(true);
    issuesScroll_->setFrameShape(QFrame::NoFrame);
    issuesScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fillWith(issuesScroll_->viewport(), Theme::Colors::vellum);
    issueList_ = new TimelineIssueList;
    issuesScroll_->setWidget(issueList_);
    panelColumn->addWidget(issuesScroll_, 1);
    // Shares the panel's free space with the issue list; refresh() shows exactly one of the two.
    noConflicts_ = new QWidget(panel);
    noConflicts_->setObjectName(QStringLiteral("noConflicts"));
    auto* noConflictsColumn = new QVBoxLayout(noConflicts_);
    noConflictsColumn->setSpacing(12);
    noConflictsColumn->addStretch();
    noConflictsColumn->addWidget(
        new POVMarkView(POVMark::checkCircle, Theme::SystemColors::green, 36, noConflicts_), 0,
        Qt::AlignHCenter);
    noConflictsColumn->addWidget(
        tintedLabel(QStringLiteral("No conflicts found"), Theme::TextStyles::subheadline(),
                    Theme::Colors::sepia, noConflicts_),
        0, Qt::AlignHCenter);
    noConflictsColumn->addStretch();
    panelColumn->addWidget(noConflicts_, 1);

    body_ = new QStackedWidget(split);
    scroll_ = new QScrollArea(body_);
    scroll_->setObjectName(QStringLiteral("timelineSyncGroups"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the viewport's width, and with it the columns, the
    // wrapping and the height of the groups.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fillWith(scroll_->viewport(), Theme::Colors::paper);
    body_->addWidget(scroll_);

    auto* empty = new EmptyState(20, body_);
    empty->setObjectName(QStringLiteral("timelineSyncEmptyState"));
    empty->addSymbol(QStringLiteral("arrow.triangle.2.circlepath"), 48, {Theme::Colors::sepia, 0.3});
    empty->addText(QStringLiteral("No story dates assigned"), Theme::TextStyles::title3(),
                   {Theme::Colors::sepia}, QStringLiteral("timelineSyncEmptyTitle"));
    QLabel* hint = empty->addText(
        QStringLiteral("Assign story dates to scenes in the Timeline view to see concurrent POV events."),
        Theme::TextStyles::subheadline(), {Theme::Colors::sepia, 0.7},
        QStringLiteral("timelineSyncEmptyHint"));
    hint->setMaximumWidth(360);
    fillWith(empty, Theme::Colors::parchment);
    emptyState_ = empty;
    body_->addWidget(emptyState_);

    placePanes(split, panel, body_, 260);

    // Comes after all the widgets are built, because refresh() uses the issue list, the scroll
    // area and both pages of body_. The direct call below fills the view the first time.
    followFields(this, viewModel, {Field::timelineItems, Field::characters}, [this] { refresh(); });
    refresh();
}

// The groups now on the page. The next refresh() deletes them, so these pointers must not be kept
// across a change of the timeline or the characters.
QList<TimelineSyncGroup*> TimelineSyncView::groups() const {
    if (!scroll_->widget()) return {};
    return scroll_->widget()->findChildren<TimelineSyncGroup*>(Qt::FindDirectChildrenOnly);
}

QStringList TimelineSyncView::issueTexts() const {
    QStringList texts;
    for (const ConcurrentIssue& issue : issueList_->issues()) texts.append(issue.issue);
    return texts;
}

// Rebuilds everything from the view model instead of comparing old and new; the only thing carried
// over is the scroll position.
void TimelineSyncView::refresh() {
    const QList<TimelineGroup> groups = timelineGroups(viewModel_.timelineItems());
    const QList<Character>& characters = viewModel_.characters();
    const QList<ConcurrentIssue> issues = concurrentIssues(groups, characters);

    // Groups and issues are matched by the text of their label, so several issues on one date mark
    // its group once.
    QSet<QString> clashing;
    for (const ConcurrentIssue& issue : issues) clashing.insert(issue.label);
    issueList_->setIssues(issues);
    noConflicts_->setVisible(issues.isEmpty());
    issuesScroll_->setVisible(!issues.isEmpty());

    // Read before the old page is taken out, while the bar still describes it.
    const int scroll = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("timelineSyncPage"));
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    for (const TimelineGroup& group : groups)
        column->addWidget(new TimelineSyncGroup(group.label, group.scenes, characters,
                                                clashing.contains(group.label), page));
    // Takes up the spare height, so a few groups stay at the top instead of being spread over the
    // page.
    column->addStretch();
    // takeWidget() hands ownership back, so the old page and its groups are deleted here. On the
    // first run it returns null, which delete accepts.
    delete scroll_->takeWidget();
    scroll_->setWidget(page);
    // The bar clamps the value to its range, so a position beyond the end of a shorter page is cut
    // back.
    scroll_->verticalScrollBar()->setValue(scroll);
    body_->setCurrentWidget(groups.isEmpty() ? emptyState_ : static_cast<QWidget*>(scroll_));
}

}  // namespace quillory

#include "moc_TimelineSyncView.cpp"
