/*
 * Finds where a comment's quoted text now sits in a scene whose text may have been edited. The
 * stored range is checked first, then a window around the old place is searched, and last the
 * whole text. Searching near the old place first favours a nearby copy of a repeated phrase over
 * an earlier one.
 */
#include "Models/SceneComment.h"

#include "Platform/CanonicalText.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <limits>

namespace quillory {

namespace {

constexpr qint64 kWindowBefore = 500;
constexpr qint64 kWindowSlack = 1000;

// Addition that stops at the limits of qint64. Overflow needs two operands of the same sign, so
// the sign of b alone tells which limit was passed.
qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// The stored range when it lies inside a text of `size` code units.
std::optional<TextRange> inside(qint64 location, qint64 length, qsizetype size) {
    qint64 end = 0;
    // Negative values go first, then overflow, so `end` is a true sum when compared. With size 10,
    // 8 + 2 is accepted and 9 + 2 is not.
    if (location < 0 || length < 0 || __builtin_add_overflow(location, length, &end) || end > size)
        return std::nullopt;
    return TextRange{location, length};
}

qint64 graphemeCount(QStringView text) {
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qint64 n = 0;
    for (qsizetype p = 0; p < text.size(); ++n) {
        const qsizetype next = clusters.toNextBoundary();
        // toNextBoundary gives -1 when there is no further boundary; jumping to the end then keeps
        // the loop from running forever.
        p = next > p ? next : text.size();
    }
    return n;
}

// The first match lying wholly inside [from, to) of the text.
std::optional<TextRange> findWithin(const CanonicalText& text, const QString& needle, qint64 from,
                                    qint64 to) {
    const auto found = text.find(needle, from);
    if (!found || found->end > to) return std::nullopt;  // later matches end later still
    return TextRange{found->start, found->end - found->start};
}

}  // namespace

std::optional<TextRange> SceneComment::resolvedRange(QStringView text) const {
    const qsizetype size = text.size();
    const auto stored = inside(rangeLocation, rangeLength, size);
    // With no quote there is nothing to search for, so the stored range stands if it fits the
    // text.
    if (quotedText.isEmpty()) return stored;
    if (stored && textEquals(text.mid(rangeLocation, rangeLength).toString(), quotedText)) return stored;

    const CanonicalText index(text.toString(), CanonicalText::Case::Sensitive);
    const QString needle = CanonicalText::key(quotedText, CanonicalText::Case::Sensitive);
    // Location 1200 gives a start of 700, and 200 gives -300, raised to 0. With a 20-character
    // quote the window from 700 is 1020 long, so a match must end by 1720 or by the end of the
    // text.
    const qint64 windowStart = std::max<qint64>(saturatingAdd(rangeLocation, -kWindowBefore), 0);
    if (windowStart < size) {
        const qint64 windowLength =
            std::min<qint64>(graphemeCount(quotedText) + kWindowSlack, size - windowStart);
        if (auto found = findWithin(index, needle, windowStart, windowStart + windowLength)) return found;
    }
    return findWithin(index, needle, 0, size);
}

}  // namespace quillory
