#pragma once

#include <QAbstractButton>

class QPainter;

namespace quillory {

// The look the sidebar's items and rows share: `leatherMid` with a gold bar on the leading edge when
// selected, `leatherAccent` at `hoverOpacity` while hovered, and a gold ring while focused.
void paintSidebarItem(QPainter& painter, const QWidget& item, bool selected, bool hovered,
                      double hoverOpacity);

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

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString icon_;
    QString title_;
    bool selected_ = false;
    bool hovered_ = false;
};

}  // namespace quillory
