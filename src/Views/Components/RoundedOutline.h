#pragma once

#include <QWidget>
#include <functional>

#include "Views/Style/Theme.h"

namespace quillory {

// Rounds a child that paints square corners (a carousel, a picture): laid over `target`, following
// its geometry, it paints `outside` beyond the rounded corners (the colour behind the target) and
// outlines the shape in sepia at `lineOpacity`. Clicks pass through.
class RoundedOutline : public QWidget {
  public:
    RoundedOutline(QWidget* target, double radius, Theme::Color outside, double lineOpacity);
    // What else lies behind the corners (a shadow cast there), painted over `outside` within them, in
    // the outline's coordinates.
    void setBehindCorners(std::function<void(QPainter&)> paint) { behindCorners_ = std::move(paint); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* target_;
    double radius_;
    Theme::Color outside_;
    double lineOpacity_;
    std::function<void(QPainter&)> behindCorners_;
};

}  // namespace quillory
