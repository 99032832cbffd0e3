#pragma once

#include <QString>

class QTextDocument;

namespace quillory {

// The writer's typographic choices for the scene editor, read from the user defaults under the keys
// the view model's preference fields use.
struct EditorPreferences {
    QString fontFamily = QStringLiteral("Georgia");
    double lineHeight = 1.5;
    double firstLineIndent = 24;
    double paragraphSpacing = 0;
    double maxMeasure = 700;
    bool smartQuotes = true;
    bool smartDashes = true;

    static EditorPreferences read();
    bool operator==(const EditorPreferences&) const = default;

    // Gives every paragraph the prose line height, first-line indent and space after; alignment and
    // the other paragraph properties stay as stored.
    void applyProseStyle(QTextDocument& document) const;
    // Gives every run the font family, keeping its size, weight and slant. A family that neither the
    // fonts table nor the system knows leaves the runs' own families.
    void applyFontFamily(QTextDocument& document) const;
};

// True when the fonts table or the system knows `family`.
bool isKnownFontFamily(const QString& family);
// Gives every run and paragraph mark of `document` the family `family`, keeping size, weight and
// slant; false (and nothing changed) for a family `isKnownFontFamily` does not know.
bool setFontFamily(QTextDocument& document, const QString& family);

// The horizontal inset that centres a text column of at most `maxMeasure` in `width`; 0 when the
// measure is 0 or less or does not fit.
double measureInset(double width, double maxMeasure);
// The room above and below the text in typewriter scrolling, so that the first and last lines can
// reach the middle of a view `height` high.
double typewriterInset(double height);
// Where typewriter scrolling puts the top of the view (0 = the top of the room above the text) so
// that the caret line, `caretTop` below the text's top and `caretHeight` high, sits in the middle.
double typewriterScrollTarget(double caretTop, double caretHeight, double inset, double viewHeight);

}  // namespace quillory
