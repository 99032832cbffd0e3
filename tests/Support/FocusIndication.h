#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include <algorithm>
#include <functional>

#include "Views/Style/Theme.h"

namespace quillory::test {

// What giving a control the keyboard changed in a picture of its surroundings: how many pixels differ,
// and the contrast of the change that as many pixels as a line one pixel wide, two pixels inside the
// edge of a control of `size` (in the picture's pixels), reach: each pixel's colour with the keyboard
// against its colour without. Fewer changed pixels than that read as no change.
struct Indication {
    int differing = 0;
    double ratio = 1;
};

inline Indication indicationBetween(const QImage& without, const QImage& with, const QSize& size) {
    Indication out;
    const int perimeter = 2 * (std::max(size.width() - 4, 1) + std::max(size.height() - 4, 1));
    const QImage a = without.convertToFormat(QImage::Format_RGB32);
    const QImage b = with.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return out;
    QList<double> changes;
    for (int y = 0; y < a.height(); ++y) {
        const auto* before = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* after = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (before[x] != after[x])
                changes.append(Theme::contrastRatio(QColor(after[x]), QColor(before[x])));
    }
    out.differing = int(changes.size());
    if (changes.size() < perimeter) return out;
    std::nth_element(changes.begin(), changes.begin() + (perimeter - 1), changes.end(), std::greater<>());
    out.ratio = changes.at(perimeter - 1);
    return out;
}

}  // namespace quillory::test
