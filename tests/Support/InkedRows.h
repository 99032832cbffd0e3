#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>

namespace quillory::test {

// Rows of `image` within `area` holding a pixel unlike `ground`: how tall the ink drawn there stands.
inline int inkedRows(const QImage& image, const QRect& area, const QColor& ground) {
    int rows = 0;
    for (int y = std::max(0, area.top()); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(area.right(), image.width() - 1); ++x)
            if (image.pixelColor(x, y) != ground) {
                ++rows;
                break;
            }
    return rows;
}

}  // namespace quillory::test
