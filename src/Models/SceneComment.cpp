#include "Models/SceneComment.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <limits>
#include <vector>

namespace quillory {

namespace {

constexpr qint64 kWindowBefore = 500;
constexpr qint64 kWindowSlack = 1000;

qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// The stored range when it lies inside a text of `size` code units.
std::optional<TextRange> inside(qint64 location, qint64 length, qsizetype size) {
    qint64 end = 0;
    if (location < 0 || length < 0 || __builtin_add_overflow(location, length, &end) || end > size)
        return std::nullopt;
    return TextRange{location, length};
}

qint64 graphemeCount(QStringView text) {
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qint64 n = 0;
    for (qsizetype p = 0; p < text.size(); ++n) {
        const qsizetype next = clusters.toNextBoundary();
        p = next > p ? next : text.size();
    }
    return n;
}

bool isAscii(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QString decomposed(QStringView s) {
    return isAscii(s) ? s.toString() : s.toString().normalized(QString::NormalizationForm_D);
}

// The text decomposed (NFD) cluster by cluster, with the offsets of every cluster boundary in both
// forms. Canonically equivalent spellings have equal decompositions, so a plain search in the
// decomposed form whose ends fall on cluster boundaries is a canonical-equivalence search.
class CanonicalIndex {
  public:
    explicit CanonicalIndex(QStringView text) {
        decomposed_.reserve(text.size());
        bounds_.push_back({0, 0});
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
        for (qsizetype start = 0; start < text.size();) {
            qsizetype next = clusters.toNextBoundary();
            if (next <= start) next = text.size();
            decomposed_ += decomposed(text.mid(start, next - start));
            bounds_.push_back({decomposed_.size(), next});
            start = next;
        }
    }

    // The first match lying wholly inside [from, to) of the original text.
    std::optional<TextRange> find(const QString& needle, qint64 from, qint64 to) const {
        auto it = std::lower_bound(bounds_.begin(), bounds_.end(), from,
                                   [](const Bound& b, qint64 v) { return b.original < v; });
        if (it == bounds_.end()) return std::nullopt;
        for (qsizetype at = it->decomposed; (at = decomposed_.indexOf(needle, at)) >= 0; ++at) {
            const qint64 start = originalAt(at), end = originalAt(at + needle.size());
            if (start < 0 || end < 0) continue;  // the match splits a character
            if (end > to) return std::nullopt;   // later matches end later still
            return TextRange{start, end - start};
        }
        return std::nullopt;
    }

  private:
    struct Bound {
        qsizetype decomposed;
        qsizetype original;
    };
    qint64 originalAt(qsizetype decomposedOffset) const {
        auto it = std::lower_bound(bounds_.begin(), bounds_.end(), decomposedOffset,
                                   [](const Bound& b, qsizetype v) { return b.decomposed < v; });
        return it != bounds_.end() && it->decomposed == decomposedOffset ? it->original : -1;
    }

    QString decomposed_;
    std::vector<Bound> bounds_;
};

}  // namespace

std::optional<TextRange> SceneComment::resolvedRange(QStringView text) const {
    const qsizetype size = text.size();
    const auto stored = inside(rangeLocation, rangeLength, size);
    if (quotedText.isEmpty()) return stored;
    if (stored && textEquals(text.mid(rangeLocation, rangeLength).toString(), quotedText)) return stored;

    const CanonicalIndex index(text);
    const QString needle = decomposed(quotedText);
    const qint64 windowStart = std::max<qint64>(saturatingAdd(rangeLocation, -kWindowBefore), 0);
    if (windowStart < size) {
        const qint64 windowLength =
            std::min<qint64>(graphemeCount(quotedText) + kWindowSlack, size - windowStart);
        if (auto found = index.find(needle, windowStart, windowStart + windowLength)) return found;
    }
    return index.find(needle, 0, size);
}

}  // namespace quillory
