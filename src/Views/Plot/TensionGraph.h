#pragma once

#include <QWidget>

#include "Models/OutlineItem.h"

namespace quillory {

// The tension of each card as a bar standing on the bottom edge, in the order given, with "Tension →"
// and the number of cards along the bottom.
class TensionGraph : public QWidget {
    Q_OBJECT

  public:
    explicit TensionGraph(QWidget* parent = nullptr);
    void setItems(const QList<OutlineItem>& items);
    const QList<OutlineItem>& items() const { return items_; }

    // A bar's share of the height.
    static qreal tensionFraction(TensionLevel level);
    // Bars and their 3-point gaps fill `width`, but no bar is narrower than 4 points.
    static qreal barWidth(qreal width, qsizetype count);
    // The bar of the card at `index`, in this widget's coordinates.
    QRectF barRect(qsizetype index) const;
    QString countText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QList<OutlineItem> items_;
};

}  // namespace quillory
