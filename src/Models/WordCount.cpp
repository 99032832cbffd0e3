/*
 * Counts words in one pass over grapheme clusters, without copying the text. A word is counted at
 * its first cluster, and inWord then holds until a separator, so repeated, leading or trailing
 * white space adds nothing.
 */
#include "Models/WordCount.h"

#include <QTextBoundaryFinder>

namespace quillory {

namespace {

// Unicode White_Space, which includes every line break (U+000A–U+000D, U+0085, U+2028, U+2029).
bool isSeparator(char32_t c) {
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

char32_t codePointAt(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

}  // namespace

qint64 wordCount(QStringView plain) {
    const qsizetype n = plain.size();
    if (n == 0) return 0;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, plain.data(), n);
    qint64 words = 0;
    bool inWord = false;
    for (qsizetype start = 0; start < n;) {
        // Only the cluster's first code point decides: a space followed by a combining accent is a
        // separator, and the accent starts no word.
        if (isSeparator(codePointAt(plain, start))) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
        const qsizetype next = clusters.toNextBoundary();
        // A boundary that does not advance, such as -1 at the end, finishes the loop.
        start = next > start ? next : n;
    }
    return words;
}

}  // namespace quillory
