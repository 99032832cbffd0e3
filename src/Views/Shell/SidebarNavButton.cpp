/*
 * Paints the sidebar's shared item look and implements its navigation button. A change of
 * selection or hover goes to SidebarItemEase, whose tweens repaint the item on each step; the
 * paint event then reads the eased values and passes them to paintSidebarItem(). The icon and the
 * title use the plain selected flag instead, so their colours switch at once while the background
 * eases.
 */
#include "Views/Shell/SidebarNavButton.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/InputRules.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {
constexpr int kPadX = 16;
constexpr int kPadY = 8;
constexpr int kIconFrame = 18;
constexpr int kIconSize = 14;
constexpr int kSpacing = 12;

QFont titleFont() {
    return Theme::systemFont(13);
}
}  // namespace

// With a hover opacity of 0.45, a full hover and a selection half eased in, the hover is painted
// at 0.45 * 1 * 0.5 = 0.225. It fades out as the selection covers it, so the two fills do not add
// up.
void paintSidebarItem(QPainter& painter, const QWidget& item, double selected, double hovered,
                      double hoverOpacity) {
    const QRect bounds = item.rect();
    // The hover shows only where the selection does not yet cover it.
    if (hovered > 0 && selected < 1)
        painter.fillRect(bounds, Theme::Colors::leatherAccent.color(hoverOpacity * hovered * (1 - selected)));
    if (selected > 0) {
        painter.fillRect(bounds, Theme::Colors::leatherMid.color(selected));
        painter.fillRect(QRect(0, 0, 3, bounds.height()), Theme::Colors::gold.color(selected));
    }
}

// The tweens capture the item's pointer, so the item must live as long as this object; as a member
// of the item, it does.
SidebarItemEase::SidebarItemEase(QWidget* item, bool selected)
    : item_(item),
      selected_(item, selected ? 1.0 : 0.0, [item](const double&) { item->update(); }),
      hovered_(item, 0.0, [item](const double&) { item->update(); }) {}

void SidebarItemEase::setSelected(bool selected) {
    // An item still being built (the main layout coming back from focus mode) shows its choice at once.
    if (!item_->isVisible()) {
        selected_.set(selected ? 1.0 : 0.0);
        return;
    }
    selected_.animateTo(selected ? 1.0 : 0.0, Motion::easeInOut(0.15));
}

void SidebarItemEase::setHovered(bool hovered) {
    hovered_.animateTo(hovered ? 1.0 : 0.0, Motion::easeInOut(0.15));
}

SidebarNavButton::SidebarNavButton(const QString& icon, const QString& title, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), title_(title), ease_(this) {
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    markBoardCard(this);
}

// An unchanged selection returns early and so does not restart the ease.
void SidebarNavButton::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    ease_.setSelected(selected);
    update();
}

// The height is at least 18 + 2 * 8 = 34 and grows with a taller font. The width is 62 plus the
// title: 32 of padding, 18 for the icon's frame and 12 between them.
QSize SidebarNavButton::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    const int height = std::max(metrics.height(), kIconFrame) + 2 * kPadY;
    return {2 * kPadX + kIconFrame + kSpacing + metrics.horizontalAdvance(title_), height};
}

bool SidebarNavButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip &&
        showCutTextsOnHover(static_cast<QHelpEvent*>(event), this, {title_}))
        return true;
    return QAbstractButton::event(event);
}

void SidebarNavButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSidebarItem(painter, *this, ease_.selected(), ease_.hovered(), 0.45);

    const QColor iconColor = selected_ ? Theme::Colors::gold.color() : Theme::Colors::sepiaOnLeather.color();
    // The 14-pixel icon is centred in its 18-pixel frame, so it starts at 16 + 2 = 18.
    const QRect iconRect(kPadX + (kIconFrame - kIconSize) / 2, (height() - kIconSize) / 2, kIconSize,
                         kIconSize);
    Icons::tinted(icon_, iconColor).paint(&painter, iconRect);
    InkAreas::note(painter, iconRect, {});

    painter.setFont(titleFont());
    painter.setPen(selected_ ? Theme::Colors::inkOnLeather.color() : Theme::Colors::sepiaOnLeather.color());
    const int textX = kPadX + kIconFrame + kSpacing;
    // The text starts at 16 + 18 + 12 = 46 and ends 16 before the edge. A button narrower than 62
    // would give a negative width, hence the lower limit of 0.
    const QRect textRect(textX, 0, std::max(0, width() - textX - kPadX), height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     elidedText(painter.fontMetrics(), title_, Qt::ElideRight, textRect.width()));
    InkAreas::noteText(painter, textRect, Qt::AlignVCenter | Qt::AlignLeft,
                       elidedText(painter.fontMetrics(), title_, Qt::ElideRight, textRect.width()));
}

void SidebarNavButton::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    ease_.setHovered(hovered);
}

void SidebarNavButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void SidebarNavButton::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void SidebarNavButton::mouseReleaseEvent(QMouseEvent* event) {
    // The base class emits clicked() inside its release handler, so the flag is set just while the
    // slots run and falls back afterwards. A click by key does not come through here and leaves it
    // false.
    const QScopedValueRollback pointer(byPointer_, true);
    QAbstractButton::mouseReleaseEvent(event);
}

}  // namespace quillory

#include "moc_SidebarNavButton.cpp"
