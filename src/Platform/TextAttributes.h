#pragma once

#include <QColor>
#include <QTextFormat>
#include <cmath>

// Custom text attributes of scene text, stored as QTextFormat user properties (bool values).
// None of them is ever written to the stored form: the RTF writer skips the mark itself and all the
// formatting that a display flag covers.
namespace quillory::TextAttributes {

enum Property : int {
    // Text inserted from an AI reply. Derived from the foreground colour whenever a scene is read.
    AIGenerated = QTextFormat::UserProperty + 1,
    // The run's background is a comment highlight, not part of the text.
    CommentHighlight = QTextFormat::UserProperty + 2,
    // The run's underline is a spelling or grammar mark, not part of the text.
    SpellMark = QTextFormat::UserProperty + 3,
    // The run's foreground colour and underline are the editor's (forced ink, character-name links).
    DisplayForeground = QTextFormat::UserProperty + 4,
};

// The theme's AI highlight colour (sRGB components 0..1) and how close a run's colour must come to it.
inline constexpr double kAIHighlightRed = 0.2;
inline constexpr double kAIHighlightGreen = 0.5;
inline constexpr double kAIHighlightBlue = 0.85;
inline constexpr double kAIHighlightTolerance = 0.02;

inline QColor aiHighlightColor() {
    return QColor::fromRgbF(float(kAIHighlightRed), float(kAIHighlightGreen), float(kAIHighlightBlue));
}

// True when each of red, green and blue differs from the AI highlight colour by strictly less than
// the tolerance; alpha is not compared; an invalid colour is never AI text.
inline bool isAIHighlightColor(const QColor& color) {
    if (!color.isValid()) return false;
    const QColor rgb = color.toRgb();
    // QColor keeps 16 bits a channel: a difference within one step of the tolerance has reached it.
    constexpr double kStep = 1.0 / 65535.0;
    auto near = [&](double component, double target) {
        return std::abs(component - target) + kStep < kAIHighlightTolerance;
    };
    return near(rgb.redF(), kAIHighlightRed) && near(rgb.greenF(), kAIHighlightGreen) &&
           near(rgb.blueF(), kAIHighlightBlue);
}

}  // namespace quillory::TextAttributes
