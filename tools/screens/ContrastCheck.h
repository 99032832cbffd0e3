#pragma once

#include <QImage>
#include <QList>
#include <QString>

class QWidget;

namespace quillory::screens {

// One text or symbol read from a drawn picture: its ground (the commonest colour in its rectangle),
// its ink (the colour farthest in luminance from the ground), their contrast and the floor it must reach.
struct ContrastReading {
    QString widget;
    QString text;
    double ratio = 0;
    double floor = 0;
};

// Every shown, enabled label and button under `root` that holds a text or a symbol, measured in
// `picture` (the grab of `root`). Disabled controls are left out.
QList<ContrastReading> contrastReadings(QWidget* root, const QImage& picture);

}  // namespace quillory::screens
