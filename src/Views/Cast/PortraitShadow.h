#pragma once

#include <QPointF>

#include "Views/Style/Theme.h"

class QWidget;

namespace quillory {

// How a picture box casts its shadow: the colour and opacity, the blur radius, the offset and the
// corner radius of the box.
struct ShadowLook {
    Theme::Color color;
    double opacity;
    qreal radius;
    QPointF offset;
    qreal cornerRadius;
};

// Casts a soft shadow of `look` under `box`, painted on `canvas` (an ancestor with room around the box,
// and nothing opaque between them) before the canvas paints, so the blur fades out on every side
// instead of ending where the box's own parent does. It follows the box wherever the layout puts it and
// the appearance it is drawn in; it lives as long as the box.
void castSoftShadow(QWidget* box, QWidget* canvas, const ShadowLook& look);

}  // namespace quillory
