#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace quillory {

// A small indeterminate progress indicator: an arc turning while the widget is shown.
class BusyIndicator : public QWidget {
    Q_OBJECT

  public:
    explicit BusyIndicator(int size, QWidget* parent = nullptr);
    // The arc's colour; the palette's text colour when invalid.
    void setColor(const QColor& color);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int size_;
    int angle_ = 0;
    QColor color_;
    QTimer timer_;
};

}  // namespace quillory
