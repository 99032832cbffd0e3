#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace quillory {

// A see-through layer over its parent's whole area that paints what `paint` draws and lets every
// click and hover through to what lies under it: a card drawn over the floating controls of a canvas.
class PaintLayer : public QWidget {
  public:
    PaintLayer(std::function<void(QPainter&)> paint, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void(QPainter&)> paint_;
};

}  // namespace quillory
