#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace quillory::Fonts {

// A family the stored documents and the screens name, and the installed family drawn for it.
struct Substitute {
    QString family;
    QString installed;  // empty for "System": the platform's general family
};

// Georgia, Palatino, Baskerville, Helvetica Neue, Avenir, System, Times New Roman.
const QList<Substitute>& table();

// The family the screen draws for `family`: the table's substitute, `family` itself when it is
// not in the table.
QString installedFamily(const QString& family);
// The platform's general user-interface family.
QString systemFamily();
// The family of the serif design of the system font.
QString serifFamily();

// `font` as it should draw `text`. A styled face often lacks scripts its upright face's fallbacks
// have (no italic face installed draws Arabic), and the fallback keeps the style, so the letters
// would be blank: then the upright face. Where no installed face draws a letter, the general family,
// whose missing-letter mark is a visible box where the book faces' is blank.
QFont forText(const QFont& font, const QString& text);

// Registers the table with QFont's substitutions, so text keeps the family it names (and writes it
// back so) while the screen draws an installed face. Call once after the application exists.
void install();

// Fills the font database on a worker, once per process: reading the font configuration is a fifth
// of the start, and the window's first text then finds it done instead of waiting for it.
void warmUpInBackground();

// One line's height in `font` with room for every script the application has fonts for (Thai and
// Devanagari are drawn in taller fallback fonts): what a row of one height for every text, or a
// one-line field, reserves before it knows the text.
qreal anyScriptLineHeight(const QFont& font);
// The room a one-line field needs beyond `anyScriptLineHeight`: Qt's line edit centres its text by the
// text's line but sets the baseline by the font's own ascent, so a taller script is drawn higher than
// centred, by as much as it rises above that ascent.
int lineFieldRiseRoom(const QFont& font);

}  // namespace quillory::Fonts
