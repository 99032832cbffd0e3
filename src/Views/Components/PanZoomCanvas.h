#pragma once

#include <QPointF>
#include <QWidget>

class QContextMenuEvent;
class QKeyEvent;
class QNativeGestureEvent;
class QPainter;
class QWheelEvent;

namespace quillory {

// The surface a pannable, zoomable plane is drawn on. It tracks the pointer and takes the focus, and
// hands its painting and its input to its owner, which keeps the plane's pan and zoom. One canvas to an
// owner.
class PanZoomCanvas : public QWidget {
  public:
    class Owner {
      public:
        virtual void paintCanvas(QPainter& painter) = 0;
        // The left button only; the canvas has taken the focus first.
        virtual void canvasPressed(QPointF at) = 0;
        virtual void canvasMoved(QPointF at, Qt::MouseButtons buttons) = 0;
        virtual void canvasReleased(QPointF at) = 0;
        virtual void canvasLeft() = 0;
        virtual void canvasWheel(QWheelEvent* event) = 0;
        virtual void canvasResized() {}
        virtual void canvasShown() {}
        // Each answers whether it took the event; one not taken goes on as for any widget.
        virtual bool canvasContextMenu(QContextMenuEvent*) { return false; }
        virtual bool canvasKey(QKeyEvent*) { return false; }
        virtual bool canvasGesture(QNativeGestureEvent*) { return false; }

      protected:
        // An owner is usually the canvas's parent, whose widget part outlives this part: from here on
        // the canvas answers as a plain widget.
        ~Owner();

      private:
        friend class PanZoomCanvas;
        PanZoomCanvas* canvas_ = nullptr;
    };

    PanZoomCanvas(Owner& owner, QWidget* parent);
    ~PanZoomCanvas() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Owner* owner_;
};

}  // namespace quillory
