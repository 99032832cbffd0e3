#pragma once

#include <QAbstractButton>

#include "Views/Components/Motion.h"

class QPainter;

namespace quillory {

// The look the sidebar's items and rows share: `leatherMid` with a gold bar on the leading edge when
// selected and `leatherAccent` at `hoverOpacity` while hovered. `selected` and `hovered` run from 0 to 1
// while the look eases in.
void paintSidebarItem(QPainter& painter, const QWidget& item, double selected, double hovered,
                      double hoverOpacity);

// How far a sidebar item has eased into its selected and hovered looks: each change takes 0.15 s,
// ease-in-out, and repaints the item.
class SidebarItemEase {
  public:
    explicit SidebarItemEase(QWidget* item, bool selected = false);
    void setSelected(bool selected);
    void setHovered(bool hovered);
    double selected() const { return selected_.value(); }
    double hovered() const { return hovered_.value(); }

  private:
    QWidget* item_;
    Motion::Tween<double> selected_;
    Motion::Tween<double> hovered_;
};

// One navigation item of the sidebar: a symbol and a title on leather, with the selected, hovered and
// idle looks of the sidebar. The whole rectangle is the hit area.
class SidebarNavButton : public QAbstractButton {
    Q_OBJECT

  public:
    SidebarNavButton(const QString& icon, const QString& title, QWidget* parent = nullptr);

    const QString& icon() const { return icon_; }
    const QString& title() const { return title_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHovered() const { return hovered_; }
    // Whether the pointer is over the item now: the sidebar says so when the list moves under a still
    // pointer, which brings no enter or leave.
    void setHovered(bool hovered);
    const SidebarItemEase& ease() const { return ease_; }
    // Whether the click being handled came from the pointer rather than the keys.
    bool isClickByPointer() const { return byPointer_; }

    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString icon_;
    QString title_;
    bool selected_ = false;
    bool hovered_ = false;
    bool byPointer_ = false;
    SidebarItemEase ease_;
};

}  // namespace quillory
