#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace quillory {

// Colours held as text: "#" and six hexadecimal digits, red, green and blue.

// Never fails. Letters, marks and digits of any script bound the text (so "#" and spaces drop);
// an optional "0x" and the leading hexadecimal digits are read; unless exactly six characters
// (user-perceived) remain, the result is the grey 107/114/128.
QColor colorFromHex(const QString& text);

// "#RRGGBB" in upper case from the colour's RGB channels, each clamped to 0–255; nothing for an
// invalid colour.
std::optional<QString> colorToHex(const QColor& color);

}  // namespace quillory
