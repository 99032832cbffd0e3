#pragma once

#include <QWidget>

namespace quillory {

class PictureView;

// A stored picture enlarged over its parent page: a dark backdrop filling the page and the picture
// fitted inside at most 800 × 800, 40 from the edges. A click anywhere or Escape closes it.
class PictureOverlay : public QWidget {
    Q_OBJECT
  public:
    explicit PictureOverlay(QWidget* page);
    void open(const QString& name);
    PictureView* picture() const { return picture_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    PictureView* picture_;
};

}  // namespace quillory
