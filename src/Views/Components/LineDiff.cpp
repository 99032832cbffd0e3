/*
 * Compares two texts line by line and lays the result out for a two-column view. Each text is cut
 * into a bounded list of lines, the lines become integers, and a longest-common-subsequence table
 * over those integers is walked back from its far corner to list the changes. computeDiff then
 * turns each change into one row. Nothing is kept between calls.
 */
#include "Views/Components/LineDiff.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace quillory {

namespace {

// An empty text gives one empty line and "a\n" gives "a" and "", so the result has at least one
// line. Text past the cap is not scanned.
QStringList cappedLines(const QString& text) {
    QStringList lines;
    qsizetype from = 0;
    while (lines.size() < kDiffLineCap) {
        const qsizetype end = text.indexOf(u'\n', from);
        if (end < 0) {
            lines.append(text.mid(from));
            break;
        }
        lines.append(text.mid(from, end - from));
        from = end + 1;
    }
    return lines;
}

// Each line as a number, equal for canonically equivalent lines, so the table compares integers.
std::vector<int> lineKeys(const QStringList& lines, QHash<QString, int>& ids) {
    std::vector<int> keys;
    keys.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        const QString key = line.normalized(QString::NormalizationForm_C);
        auto id = ids.constFind(key);
        // Numbers are handed out densely from 0: the size is read before the insertion.
        if (id == ids.cend()) id = ids.insert(key, int(ids.size()));
        keys.push_back(*id);
    }
    return keys;
}

}  // namespace

QList<DiffChange> lcsBacktrack(const QStringList& oldLines, const QStringList& newLines) {
    const qsizetype n = oldLines.size(), m = newLines.size();
    if (n == 0 && m == 0) return {};
    QHash<QString, int> ids;
    // Both lists share one `ids`, otherwise equal numbers in `a` and `b` would not mean equal
    // lines.
    const std::vector<int> a = lineKeys(oldLines, ids), b = lineKeys(newLines, ids);
    const size_t width = size_t(m + 1);
    // Row 0 and column 0 stay zero, standing for an empty prefix. At 500 lines a side this is 501
    // × 501 entries of 8 bytes, about 2 MB; this function sets no limit of its own.
    std::vector<qint64> table(size_t(n + 1) * width, 0);
    const auto at = [&](qsizetype i, qsizetype j) -> qint64& { return table[size_t(i) * width + size_t(j)]; };
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j)
            at(i, j) = a[size_t(i - 1)] == b[size_t(j - 1)] ? at(i - 1, j - 1) + 1
                                                            : std::max(at(i - 1, j), at(i, j - 1));
    QList<DiffChange> changes;
    changes.reserve(n + m);
    qsizetype i = n, j = m;
    // Walking back with ties to the added side puts a block's removed lines before its added ones.
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && a[size_t(i - 1)] == b[size_t(j - 1)]) {
            // The old line's text is kept, so lines differing only in normalization show the older
            // form on both sides.
            changes.append({DiffChange::Kind::unchanged, oldLines[i - 1]});
            --i;
            --j;
        } else if (j > 0 && (i == 0 || at(i, j - 1) >= at(i - 1, j))) {
            // Old A, B against new A, C: at (2, 2) both neighbours hold 1, so C is taken first,
            // then B, then A; reversed, that reads A, removed B, added C.
            changes.append({DiffChange::Kind::added, newLines[j - 1]});
            --j;
        } else {
            changes.append({DiffChange::Kind::removed, oldLines[i - 1]});
            --i;
        }
    }
    std::reverse(changes.begin(), changes.end());
    return changes;
}

QList<SideBySideRow> computeDiff(const QString& oldText, const QString& newText) {
    const QList<DiffChange> changes = lcsBacktrack(cappedLines(oldText), cappedLines(newText));
    QList<SideBySideRow> rows;
    rows.reserve(changes.size());
    for (const DiffChange& change : changes) {
        switch (change.kind) {
            case DiffChange::Kind::unchanged:
                rows.append({change.text, change.text, SideBySideRow::Kind::unchanged});
                break;
            case DiffChange::Kind::removed:
                rows.append({change.text, QString(), SideBySideRow::Kind::removed});
                break;
            case DiffChange::Kind::added:
                rows.append({QString(), change.text, SideBySideRow::Kind::added});
                break;
        }
    }
    return rows;
}

bool diffIsCapped(const QString& oldText, const QString& newText) {
    // 499 line feeds make 500 lines, which still fit; the 500th makes a 501st line that is cut.
    return oldText.count(u'\n') >= kDiffLineCap || newText.count(u'\n') >= kDiffLineCap;
}

}  // namespace quillory
