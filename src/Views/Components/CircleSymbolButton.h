#pragma once

#include <QAbstractButton>

namespace quillory {

// A white symbol on a dark translucent disc, for controls laid over pictures (the carousel's and the
// full-screen viewer's arrows, the viewer's close button). Only the disc takes clicks.
class CircleSymbolButton : public QAbstractButton {
    Q_OBJECT
  public:
    CircleSymbolButton(const QString& symbol, int diameter, int symbolSize, double discOpacity,
                       QWidget* parent = nullptr);
    QSize sizeHint() const override { return {diameter_, diameter_}; }
    const QString& symbol() const { return symbol_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

  private:
    QString symbol_;
    int diameter_;
    int symbolSize_;
    double discOpacity_;
};

}  // namespace quillory
