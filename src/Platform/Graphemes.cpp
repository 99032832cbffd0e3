/*
 * Counts and cuts text at the grapheme boundaries Qt finds, so a cut does not split a letter from
 * its combining marks.
 */
#include "Platform/Graphemes.h"

#include <QTextBoundaryFinder>

namespace quillory::Graphemes {

qsizetype count(QStringView text) {
    if (text.isEmpty()) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1) ++n;
    return n;
}

QString prefix(const QString& text, qsizetype n) {
    if (n <= 0) return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype end = 0;
    while (seen < n && (end = finder.toNextBoundary()) != -1) ++seen;
    // -1 means the text ran out before `n` boundaries were passed, so all of it is returned.
    return end == -1 ? text : text.left(end);
}

QString suffix(const QString& text, qsizetype n) {
    if (n <= 0) return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    qsizetype seen = 0;
    qsizetype start = text.size();
    while (seen < n && (start = finder.toPreviousBoundary()) != -1) ++seen;
    // Walking back past the start gives -1, which likewise means fewer than `n` characters.
    return start == -1 ? text : text.mid(start);
}

}  // namespace quillory::Graphemes
