#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

namespace quillory {

// Places its items in order, each at its size hint, left to right in rows; an item that would pass the
// width starts a new row unless it is the first of its row (a wider item overflows on its own row,
// except one whose height follows its width: it is narrowed to the row and grows in height).
// `spacing` separates items on a row and rows; items on a row are top-aligned. Nothing is cached.
class FlowLayout : public QLayout {
  public:
    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // One wrapping pass: a frame per size, relative to the top-left corner, and the total size
    // (the width given, the bottom of the last row).
    struct FlowResult {
        QList<QRect> frames;
        QSize size;
    };
    static FlowResult arrange(int width, const QList<QSize>& sizes, int spacing);

    // Each row centred in the width instead of starting at the left.
    void setCentered(bool centered) { centered_ = centered; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Each shown item's size in rows `width` wide (unbounded: the size hints as they are).
    QList<QSize> itemSizes(int width = QWIDGETSIZE_MAX) const;

    QList<QLayoutItem*> items_;
    bool centered_ = false;
};

}  // namespace quillory
