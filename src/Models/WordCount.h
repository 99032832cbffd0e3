#pragma once

#include <QString>
#include <QStringView>

namespace quillory {

// The number of words of a plain text: the text is cut at every user-perceived character
// (extended grapheme cluster) whose first code point is white space or a line break, and the
// non-empty pieces are counted. Punctuation, dashes, digits and emoji are word characters, so
// "one—two" is one word and a zero-width space joins. Every word count of the program uses it.
qint64 wordCount(QStringView plain);

}  // namespace quillory
