#pragma once

#include <QImage>
#include <QList>
#include <QRect>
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
    double beside = 21;  // against what lies beside the control (`besideRatio`)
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

// How many pixels of `within` differ between the two pictures.
inline int differingPixels(const QImage& without, const QImage& with, const QRect& within) {
    const QImage a = without.convertToFormat(QImage::Format_RGB32);
    const QImage b = with.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return 0;
    const QRect inside = within & a.rect();
    int differing = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// How what shows the keyboard reads against what lies beside the control, where it runs along the
// control's edge (`control`, in the picture's pixels): the middle contrast of each pixel on the edge
// that changed at 3:1 with the unchanged one just outside it. A line the colour of its surroundings only
// makes the control look smaller. Nothing changed along the edge (a ring drawn further in) reads as 21:1.
inline double besideRatio(const QImage& without, const QImage& with, const QRect& control) {
    const QImage a = without.convertToFormat(QImage::Format_RGB32);
    const QImage b = with.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return 1;
    QList<double> ratios;
    const auto compare = [&](QPoint edge, QPoint outside) {
        if (!b.rect().contains(edge) || !b.rect().contains(outside)) return;
        if (a.pixel(outside) != b.pixel(outside)) return;
        // A control's own faint change of fill is no line drawn along its edge.
        if (Theme::contrastRatio(QColor(b.pixel(edge)), QColor(a.pixel(edge))) < Theme::kGlyphContrast)
            return;
        ratios.append(Theme::contrastRatio(QColor(b.pixel(edge)), QColor(b.pixel(outside))));
    };
    for (int x = control.left(); x <= control.right(); ++x) {
        compare({x, control.top()}, {x, control.top() - 1});
        compare({x, control.bottom()}, {x, control.bottom() + 1});
    }
    for (int y = control.top(); y <= control.bottom(); ++y) {
        compare({control.left(), y}, {control.left() - 1, y});
        compare({control.right(), y}, {control.right() + 1, y});
    }
    // A few pixels at the corners, where a rounded ring crosses the edge, say nothing of the line.
    if (ratios.isEmpty() || ratios.size() < (control.width() + control.height()) / 2) return 21;
    const auto middle = ratios.begin() + ratios.size() / 2;
    std::nth_element(ratios.begin(), middle, ratios.end());
    return *middle;
}

}  // namespace quillory::test
