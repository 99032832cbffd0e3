#pragma once

#include <QWidget>

#include "Views/Style/Theme.h"

class QPainter;

namespace quillory {

// The small filled marks of the point-of-view tabs, painted as shapes: a theme icon flattened to
// one colour at caption size loses its inner sign.
enum class POVMark { warningTriangle, alertCircle, checkCircle, bolt };

// Paints `mark` in `color` inside `box` (kept square, centred).
void paintPOVMark(QPainter& painter, const QRectF& box, POVMark mark, const QColor& color);

// One mark in a theme colour read when painted.
class POVMarkView : public QWidget {
    Q_OBJECT

  public:
    POVMarkView(POVMark mark, Theme::Color color, int size, QWidget* parent = nullptr);
    POVMark mark() const { return mark_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    POVMark mark_;
    Theme::Color color_;
};

}  // namespace quillory
