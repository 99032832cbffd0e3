/*
 * Wraps items into rows with one pure function, `arrange`, which the height query, the size hint
 * and the final placement share, so the height promised for a width is the height used. Sizes are
 * measured first for the width at hand, then wrapped, then moved to the layout's rectangle. Empty
 * items are left out both when measuring and when placing.
 */
#include "Views/Components/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace quillory {

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; one removed with `takeAt` belongs to the caller and is no longer
// deleted here.
FlowLayout::~FlowLayout() {
    qDeleteAll(items_);
}

FlowLayout::FlowResult FlowLayout::arrange(int width, const QList<QSize>& sizes, int spacing) {
    FlowResult result;
    int x = 0, y = 0, rowHeight = 0;
    for (const QSize& size : sizes) {
        // Without `x > 0` an item too wide for any row would leave an empty row above it. At width
        // 100 and spacing 10, items 60, 30 and 20 wide: the second spans 70 to 100 and fits, the
        // third would start at 110 and wraps.
        if (x + size.width() > width && x > 0) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        result.frames.append(QRect(QPoint(x, y), size));
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
    }
    result.size = QSize(width, y + rowHeight);
    return result;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int FlowLayout::count() const {
    return int(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

QList<QSize> FlowLayout::itemSizes(int width) const {
    QList<QSize> sizes;
    for (QLayoutItem* item : items_) {
        // Must be the same test as in `setGeometry`, which pairs frames with items by index.
        if (item->isEmpty()) continue;
        QSize size = item->sizeHint();
        if (size.width() > width && item->hasHeightForWidth()) size = {width, item->heightForWidth(width)};
        sizes.append(size);
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    return arrange(inner, itemSizes(inner), spacing()).size.height() + m.top() + m.bottom();
}

// The width follows the container; the height comes from heightForWidth.
QSize FlowLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// All items on one row.
QSize FlowLayout::sizeHint() const {
    const QList<QSize> sizes = itemSizes();
    int width = 0;
    for (const QSize& size : sizes) width += size.width();
    // One gap fewer than items: 60, 30 and 20 at spacing 10 ask for 130, exactly enough that
    // `arrange` does not wrap.
    if (!sizes.isEmpty()) width += spacing() * int(sizes.size() - 1);
    const QMargins m = contentsMargins();
    return QSize(width, arrange(width, sizes, spacing()).size.height()).grownBy(m);
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) shown.append(item);
    FlowResult result = arrange(area.width(), itemSizes(area.width()), spacing());
    if (centered_) {
        // A row is the run of frames sharing a top; each moves right by half of what it leaves free.
        for (qsizetype first = 0; first < result.frames.size();) {
            qsizetype last = first;
            while (last + 1 < result.frames.size() &&
                   result.frames[last + 1].top() == result.frames[first].top())
                ++last;
            // `right()` is one less than the edge, hence the extra 1: a row 80 wide in 100 has
            // `right()` 79 and moves by 10. An overflowing row stays at the left.
            const int shift = std::max(0, (area.width() - result.frames[last].right() - 1) / 2);
            for (qsizetype i = first; i <= last; ++i) result.frames[i].translate(shift, 0);
            first = last + 1;
        }
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(result.frames[i].translated(area.topLeft()));
}

}  // namespace quillory
