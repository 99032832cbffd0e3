#pragma once

#include <QImage>
#include <QList>
#include <QString>

class QWidget;

namespace quillory::screens {

// One reading of a drawn picture against its floor. For a text or symbol: its ground (the commonest
// colour in its rectangle), its ink (the colour farthest in luminance from the ground) and their
// contrast. The other measures say what they compare in `measure`'s comment in ContrastCheck.cpp.
struct ContrastReading {
    QString widget;
    QString text;
    double ratio = 0;
    double floor = 0;
    // "text", "painted", "recorded", "document", "placeholder", "hint", "field edge", "indicator",
    // "chosen segment", "disabled", "scroll bar", "control part"
    QString measure;
};

// Every reading of the widgets under `root`, measured in `picture` (the grab of `root`): shown
// labels and buttons with a text or a symbol, every other text item and small picture the paint
// engine was asked to draw ("painted" where a painter noted it, "recorded" where none did; `root` is
// drawn once more into a recording device for them), each shown line of a document view, placeholders
// and hints (at the body floor, and fainter than typed text), field edges, check and radio indicators
// and switches, the chosen segment of a picker, disabled labels and buttons, scroll bars, and control
// parts (slider handles and grooves, rating bars). A disabled control is drawn once more enabled, to
// compare.
QList<ContrastReading> contrastReadings(QWidget* root, const QImage& picture);

}  // namespace quillory::screens
