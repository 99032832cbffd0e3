#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillory {

// One line of a line-by-line comparison.
struct DiffChange {
    enum class Kind { unchanged, removed, added };
    Kind kind;
    QString text;
    bool operator==(const DiffChange&) const = default;
};

// One row of the two-column view: the older line on the left, the newer on the right.
struct SideBySideRow {
    enum class Kind { unchanged, removed, added };
    QString leftText;
    QString rightText;
    Kind kind = Kind::unchanged;
    bool operator==(const SideBySideRow&) const = default;
};

// Only this many lines of each text are compared; a longer text is cut, and the view says so.
inline constexpr qsizetype kDiffLineCap = 500;

// The texts cut at "\n" only (k line feeds give k + 1 lines), at most kDiffLineCap lines each,
// compared by a longest common subsequence of lines. Lines are equal when their NFC forms are; in a
// block of changed lines the removed ones come before the added ones.
QList<SideBySideRow> computeDiff(const QString& oldText, const QString& newText);
// Whether either text has more lines than computeDiff compares.
bool diffIsCapped(const QString& oldText, const QString& newText);
// The changes turning `oldLines` into `newLines`, first line first.
QList<DiffChange> lcsBacktrack(const QStringList& oldLines, const QStringList& newLines);

}  // namespace quillory
