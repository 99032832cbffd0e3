/*
 * Turns mouse, key, menu and focus events on a board card into signals, and draws the plot card.
 * BoardCard emits clicked without touching selected_, which changes through setSelected, so the
 * receiver decides what a click does. PlotCard adds the picture and the tooltips. Both take their
 * places from the same geometry helpers, so a mark that is moved there moves its hover area as
 * well. New content arrives through setItem, which repaints only on a real difference.
 */
#include "Views/Plot/PlotCard.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

QColor tensionColor(TensionLevel level) {
    using namespace Theme::SystemColors;
    switch (level) {
        case TensionLevel::low:
            return withOpacity(blue.color(), 0.7);
        case TensionLevel::medium:
            return withOpacity(yellow.color(), 0.85);
        case TensionLevel::high:
            return withOpacity(orange.color(), 0.9);
        // Leaves the switch for the return below, so red also answers for a value outside the
        // enum.
        case TensionLevel::extreme:
            break;
    }
    return withOpacity(red.color(), 0.95);
}

// Walks clockwise from the end of the top-left curve; a square corner has an inset of 0, so the
// straight lines meet in it. With radius 2 and both bottom corners on a 190 by 4 rectangle at the
// origin, the right edge stops at (190, 2), curves to (188, 4), runs to (2, 4) and curves up to
// (0, 2).
QPainterPath RoundedCornersShape::path(const QRectF& rect) const {
    const qreal tl = corners.testFlag(RectCorner::topLeft) ? radius : 0;
    const qreal tr = corners.testFlag(RectCorner::topRight) ? radius : 0;
    const qreal bl = corners.testFlag(RectCorner::bottomLeft) ? radius : 0;
    const qreal br = corners.testFlag(RectCorner::bottomRight) ? radius : 0;
    const qreal minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    QPainterPath path;
    path.moveTo(minX + tl, minY);
    path.lineTo(maxX - tr, minY);
    if (tr > 0) path.quadTo(maxX, minY, maxX, minY + tr);
    path.lineTo(maxX, maxY - br);
    if (br > 0) path.quadTo(maxX, maxY, maxX - br, maxY);
    path.lineTo(minX + bl, maxY);
    if (bl > 0) path.quadTo(minX, maxY, minX, maxY - bl);
    path.lineTo(minX, minY + tl);
    if (tl > 0) path.quadTo(minX, minY, minX + tl, minY);
    path.closeSubpath();
    return path;
}

// --- BoardCard ---

BoardCard::BoardCard(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    markBoardCard(this);
    setCursor(Qt::PointingHandCursor);
}

void BoardCard::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void BoardCard::mousePressEvent(QMouseEvent* event) {
    // A press of another button clears the flag, so a right press while the left button is held
    // cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

// The click is decided on release: a press that is dragged off the card and let go outside emits
// nothing.
void BoardCard::mouseReleaseEvent(QMouseEvent* event) {
    // The release that ends a double click is not a second click.
    if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    pressed_ = false;
}

void BoardCard::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double click, release. The first release has already emitted
    // clicked, so a receiver gets one clicked and then doubleClicked.
    pressed_ = false;
    if (event->button() == Qt::LeftButton) Q_EMIT doubleClicked();
}

void BoardCard::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries the keypad modifier, so that one is allowed; with Ctrl,
    // Shift or Alt the key goes to the base class.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
    } else if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT editRequested();
    } else {
        // The base class ignores the key, which lets it travel on to the parent widget.
        QWidget::keyPressEvent(event);
    }
}

void BoardCard::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for from the keyboard has no pointer position to open at, so the card's centre
    // is given.
    Q_EMIT menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                     : mapToGlobal(rect().center()));
}

void BoardCard::focusInEvent(QFocusEvent* event) {
    update();
    Q_EMIT focused();
    QWidget::focusInEvent(event);
}

void BoardCard::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

// --- PlotCard ---

namespace {

// Room around the card for its shadow.
constexpr int kMargin = 3;

// The card inside its margin: with 3 around 190 by 148 it spans (3, 3) to (193, 151) in a widget
// of 196 by 154.
QRectF cardArea() {
    return QRectF(QPointF(kMargin, kMargin), QSizeF(PlotCard::cardSize));
}
// Sits 10 from the card's right edge and 12 from its top, which puts its corner at (175, 15).
QRectF tensionDot() {
    return QRectF(cardArea().right() - 10 - 8, cardArea().top() + 12, 8, 8);
}
// Leaves 4 for the tension bar and 6 above it, which puts the corner of the 11-wide mark at (172,
// 130).
QRectF chapterMark() {
    return QRectF(cardArea().right() - 10 - 11, cardArea().bottom() - 4 - 6 - 11, 11, 11);
}

QFont serifFont(double size, QFont::Weight weight) {
    QFont font = Theme::systemFont(size, weight);
    font.setFamily(Fonts::serifFamily());
    return font;
}

// The title's two lines, between the type symbol and the tension dot.
QRectF titleArea() {
    // The card's inset, the type symbol and a gap give 3 + 10 + 10 + 6 = 29; up to 6 before the
    // dot, 140 remain for the width. The height is left at 0 because painting uses just the corner
    // and the width.
    const qreal left = cardArea().left() + 10 + 10 + 6;
    return QRectF(left, cardArea().top() + 10, tensionDot().left() - 6 - left, 0);
}
QFont titleFont() {
    return serifFont(12, QFont::DemiBold);
}

}  // namespace

PlotCard::PlotCard(const OutlineItem& item, bool isSelected, std::optional<QString> povName, QWidget* parent)
    : BoardCard(parent), povName_(std::move(povName)) {
    // These members belong to the base class, so they cannot stand in this constructor's
    // initialiser list.
    item_ = item;
    selected_ = isSelected;
    setFixedSize(cardSize.grownBy(QMargins(kMargin, kMargin, kMargin, kMargin)));
    setObjectName(QStringLiteral("plotCard"));
    setAccessibleName(item.title);
}

void PlotCard::setItem(const OutlineItem& item, std::optional<QString> povName) {
    // Both parts must match to skip the repaint, since the name comes from outside the item and
    // can change alone.
    if (item == item_ && povName == povName_) return;
    item_ = item;
    povName_ = std::move(povName);
    setAccessibleName(item.title);
    update();
}

bool PlotCard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        // The hover areas reach 3 beyond the marks, giving the 8-wide dot a target 14 wide. The
        // dot is tested first, then the chapter mark if the item has one, and then the shortened
        // texts.
        if (tensionDot().adjusted(-3, -3, 3, 3).contains(help->pos()))
            tip = QStringLiteral("Tension: ") + toRaw(item_.tension);
        else if (item_.linkedChapterId && chapterMark().adjusted(-3, -3, 3, 3).contains(help->pos()))
            tip = QStringLiteral("Converted to chapter");
        // Elsewhere the card shows whole what it cut short: title, synopsis, point-of-view name.
        else if (showCutTextsOnHover(help, this, {item_.title, item_.synopsis, povName_.value_or(QString())}))
            return true;
        // Over a place with nothing to tell, a tip still open from an earlier place is closed.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return BoardCard::event(event);
}

void PlotCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardArea();
    const QColor tension = tensionColor(item_.tension);

    painter.setPen(Qt::NoPen);
    // The shadow lies 1 lower than the card and spreads half a unit at the sides and below, so it
    // ends at 152.5, inside the widget's 154.
    painter.setBrush(QColor(0, 0, 0, 26));
    painter.drawRoundedRect(card.translated(0, 1).adjusted(-0.5, 0, 0.5, 0.5), 10, 10);
    QPainterPath clip;
    clip.addRoundedRect(card, 10, 10);
    // Holds the clip to the card's contents; the restore further down ends it before the selection
    // ring is drawn.
    painter.save();
    painter.setClipPath(clip);
    // The card is white in dark appearance too, so the text inks below are resolved for the light
    // scheme to stay legible.
    painter.fillRect(card, Qt::white);

    // Header: type symbol, title (two lines at most), tension dot.
    const QColor sepia = Theme::Colors::sepia.resolved(ColorScheme::light);
    const QRect typeMark(int(card.left()) + 10, int(card.top()) + 11, 10, 10);
    Icons::tinted(icon(item_.type), sepia).paint(&painter, typeMark);
    InkAreas::note(painter, typeMark, {});
    painter.setPen(Theme::Colors::ink.resolved(ColorScheme::light));
    // The returned height places the synopsis: a title 28 high starts it at 13 + 28 + 5 = 46, and
    // 14 is the least counted, so an empty title still leaves it at 32.
    const qreal titleHeight =
        drawTextLines(&painter, titleArea().topLeft(), titleArea().width(), item_.title, titleFont(), 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tension);
    painter.drawEllipse(tensionDot());

    // Synopsis, or the invitation to write one.
    const QPointF synopsisAt(card.left() + 10, card.top() + 10 + std::max<qreal>(titleHeight, 14) + 5);
    const qreal textWidth = card.width() - 20;
    if (!item_.synopsis.isEmpty()) {
        painter.setPen(withOpacity(Theme::Colors::ink.resolved(ColorScheme::light), 0.75));
        drawTextLines(&painter, synopsisAt, textWidth, item_.synopsis, Theme::systemFont(11), 3);
    } else {
        QFont italic = Theme::systemFont(11);
        italic.setItalic(true);
        painter.setPen(Theme::Colors::text(Theme::Colors::inkDust).resolved(ColorScheme::light));
        drawTextLines(&painter, synopsisAt, textWidth, QStringLiteral("Tap to add synopsis…"), italic, 1);
    }

    // Footer: point-of-view name, converted mark.
    const QColor footer = Theme::Colors::text(Theme::Colors::inkDust).resolved(ColorScheme::light);
    // The footer is centred on the chapter mark's place, 135.5, whether or not the mark is drawn.
    const qreal footerMid = chapterMark().center().y();
    if (povName_) {
        const QFont small = Theme::systemFont(9);
        const QRect personMark(int(card.left()) + 10, int(footerMid - 5), 10, 10);
        Icons::tinted(QStringLiteral("person"), footer).paint(&painter, personMark);
        InkAreas::note(painter, personMark, {});
        const qreal nameLeft = card.left() + 10 + 10 + 4;
        // The name starts at 27 and may run to 168 before a chapter mark, or to 183 without one.
        const qreal nameRight = item_.linkedChapterId ? chapterMark().left() - 4 : card.right() - 10;
        painter.setPen(footer);
        painter.setFont(small);
        const QFontMetricsF metrics(small);
        // Line breaks become spaces in a copy, so povName_ keeps the full text for comparison and
        // the tooltip.
        const QString name = elidedText(metrics, QString(*povName_).replace(u'\n', u' '), Qt::ElideRight,
                                        nameRight - nameLeft);
        // drawText takes the baseline here, so half the ascent is added to bring the letters about
        // the middle line.
        painter.drawText(QPointF(nameLeft, footerMid + metrics.ascent() / 2 - 1), name);
        InkAreas::note(painter,
                       QRectF(nameLeft, footerMid - metrics.height() / 2, metrics.horizontalAdvance(name),
                              metrics.height()),
                       name);
    }
    if (item_.linkedChapterId)
        Icons::tinted(QStringLiteral("book.pages.fill"), Theme::Colors::glyph(Theme::Colors::forest).color())
            .paint(&painter, chapterMark().toRect());

    // Tension bar along the bottom.
    const QRectF bar(card.left(), card.bottom() - 4, card.width(), 4);
    // The card's clip still applies, so its wider curve of 10 bounds the bar's ends.
    painter.fillPath(RoundedCornersShape{2, RectCorner::bottomLeft | RectCorner::bottomRight}.path(bar),
                     tension);
    painter.restore();

    if (selected_) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::Colors::gold.color(), 2.5));
        // Moved in by half the pen's width of 2.5, so the stroke's outer side meets the card's
        // edge instead of spilling over it.
        painter.drawRoundedRect(card.adjusted(1.25, 1.25, -1.25, -1.25), 9, 9);
    }
}

}  // namespace quillory

#include "moc_PlotCard.cpp"
