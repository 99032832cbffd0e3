#pragma once

#include "Views/Style/Theme.h"

class QAbstractButton;

namespace quillory {

// The screens' two button looks: filled with the tint (prominent) or outlined in it (bordered).
void styleProminentButton(QAbstractButton* button, const Theme::Color& tint, const QString& extra = {});
// `ground`: the colour the button stands on where it is not the application's page (focus mode's).
void styleBorderedButton(QAbstractButton* button, const Theme::Color& tint, const QColor& ground = {},
                         const QString& extra = {});
// The fill of a prominent button or chosen segment: the tint, or where neither white nor ink reads
// on it as drawn (the system blue, red), the tint deepened until white does.
QColor prominentFill(const Theme::Color& tint);
// The colour of a prominent button's label and symbol: white where it reads on its fill, else ink.
QColor prominentLabel(const Theme::Color& tint);
// The label of a disabled prominent button (a busy one says what it is doing): ink or paper, whichever
// reads on the faded fill; the faded fill tells it is disabled.
QColor prominentDisabledLabel(const Theme::Color& tint);

}  // namespace quillory
