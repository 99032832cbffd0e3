#pragma once

#include <QPainterPath>
#include <QWidget>
#include <optional>

#include "Models/OutlineItem.h"

namespace quillory {

// The colour every view of the plot board gives a tension level.
QColor tensionColor(TensionLevel level);

enum class RectCorner { topLeft = 1, topRight = 2, bottomLeft = 4, bottomRight = 8 };
Q_DECLARE_FLAGS(RectCorners, RectCorner)
Q_DECLARE_OPERATORS_FOR_FLAGS(RectCorners)

// A rectangle with only some corners rounded, each by a quadratic curve whose control point is the
// corner itself; the radius is used as given, even past half the rectangle.
struct RoundedCornersShape {
    qreal radius = 0;
    RectCorners corners;
    QPainterPath path(const QRectF& rect) const;
};

// A card of the board that takes focus: a click or Space toggles it in the selection, a double
// click or Return opens its editor, the context-menu key or Shift+F10 its menu.
class BoardCard : public QWidget {
    Q_OBJECT

  public:
    explicit BoardCard(QWidget* parent = nullptr);

    const OutlineItem& item() const { return item_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

  Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void editRequested();
    void menuRequested(const QPoint& globalPos);
    void focused();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    OutlineItem item_;
    bool selected_ = false;

  private:
    bool pressed_ = false;
};

// The index card of one scene card in a lane; purely drawn.
class PlotCard : public BoardCard {
    Q_OBJECT

  public:
    static constexpr QSize cardSize{190, 148};

    PlotCard(const OutlineItem& item, bool isSelected, std::optional<QString> povName,
             QWidget* parent = nullptr);
    void setItem(const OutlineItem& item, std::optional<QString> povName);
    const std::optional<QString>& povName() const { return povName_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    std::optional<QString> povName_;
};

}  // namespace quillory
