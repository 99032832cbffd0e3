#include "Views/Shell/SidebarNavButton.h"

#include <QPainter>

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

void paintSidebarItem(QPainter& painter, const QWidget& item, bool selected, bool hovered,
                      double hoverOpacity) {
    const QRect bounds = item.rect();
    if (selected)
        painter.fillRect(bounds, Theme::Colors::leatherMid.color());
    else if (hovered)
        painter.fillRect(bounds, Theme::Colors::leatherAccent.color(hoverOpacity));
    if (selected) painter.fillRect(QRect(0, 0, 3, bounds.height()), Theme::Colors::gold.color());
    if (item.hasFocus()) {
        painter.save();
        painter.setPen(Theme::Colors::gold.color(0.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

SidebarNavButton::SidebarNavButton(const QString& icon, const QString& title, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), title_(title) {
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void SidebarNavButton::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

QSize SidebarNavButton::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    const int height = std::max(metrics.height(), kIconFrame) + 2 * kPadY;
    return {2 * kPadX + kIconFrame + kSpacing + metrics.horizontalAdvance(title_), height};
}

void SidebarNavButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSidebarItem(painter, *this, selected_, hovered_, 0.45);

    const QColor iconColor = selected_ ? Theme::Colors::gold.color() : Theme::Colors::sepiaOnLeather.color();
    const QRect iconRect(kPadX + (kIconFrame - kIconSize) / 2, (height() - kIconSize) / 2, kIconSize,
                         kIconSize);
    Icons::tinted(icon_, iconColor).paint(&painter, iconRect);

    painter.setFont(titleFont());
    painter.setPen(selected_ ? Theme::Colors::inkOnLeather.color() : Theme::Colors::sepiaOnLeather.color());
    const int textX = kPadX + kIconFrame + kSpacing;
    const QRect textRect(textX, 0, std::max(0, width() - textX - kPadX), height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(title_, Qt::ElideRight, textRect.width()));
}

void SidebarNavButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarNavButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace quillory
