#pragma once

#include <QWidget>

#include "Views/Components/Motion.h"

namespace quillory {

// A column a panel slides into from the trailing edge, behind a divider. The columns beside it give
// way once, when the slot appears or goes; in between only the panel moves within it, so what stands
// beside it is not laid out again at every frame. A change midway turns from where the panel is.
class SlideSlot : public QWidget {
    Q_OBJECT

  public:
    // Takes `divider` and `panel` (of fixed width) as children; shown or not as `shown` says.
    SlideSlot(QWidget* divider, QWidget* panel, bool shown, QWidget* parent = nullptr);

    // Slides the panel in or out along `curve`; the slot hides once the panel is out.
    void setShown(bool shown, const Motion::Curve& curve);
    bool isShown() const { return shown_; }
    // How far the panel is out of the slot: 0 in place, 1 gone past the trailing edge.
    double out() const { return out_.value(); }
    QWidget* panel() const { return panel_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place();
    int dividerWidth() const;

    QWidget* divider_;
    QWidget* panel_;
    bool shown_;
    Motion::Tween<double> out_;
};

}  // namespace quillory
