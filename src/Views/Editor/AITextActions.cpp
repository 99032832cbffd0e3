/*
 * Holds the fixed wording of the AI actions and finds passages in text. expansionPassage() finds
 * the marked passage at the caret and noteOf() strips its markers; locatePassage() finds a passage
 * again in text that may have changed since. No result means there is nowhere to put a reply.
 */
#include "Views/Editor/AITextActions.h"

#include <cstdlib>

namespace quillory::AITextActions {

namespace {

const QString kMarker = QStringLiteral("++");
constexpr qint64 kReach = 100;

}  // namespace

const QList<MagicFix>& magicFixes() {
    static const QList<MagicFix> fixes = {
        {QStringLiteral("🪄 Fix Grammar"), QStringLiteral("Fix grammar and spelling")},
        {QStringLiteral("🪄 Make Snappier"), QStringLiteral("Make this text snappier and more engaging")},
        {QStringLiteral("🪄 Show, Don't Tell"), QStringLiteral("Rewrite to show, not tell")},
    };
    return fixes;
}

QString magicFixMenuTitle() {
    return QStringLiteral("AI Magic Fix");
}

// In "a ++b++ c" the pair runs from 2 to 7, so carets 2 to 7 give {2, 5}, from which noteOf()
// takes "b". Where two pairs touch, the caret between them belongs to the first.
std::optional<TextRange> expansionPassage(const QString& paragraph, qint64 caret) {
    qint64 from = 0;
    while (true) {
        const qint64 open = paragraph.indexOf(kMarker, from);
        if (open < 0) return std::nullopt;
        const qint64 close = paragraph.indexOf(kMarker, open + kMarker.size());
        if (close < 0) return std::nullopt;
        const qint64 end = close + kMarker.size();
        if (caret < open) return std::nullopt;  // before this pair, so outside every pair
        if (caret <= end) {
            if (open < caret - kReach || end > caret + kReach) return std::nullopt;
            return TextRange{open, end - open};
        }
        from = end;
    }
}

QString noteOf(const QString& paragraph, const TextRange& passage) {
    return paragraph.mid(passage.location + kMarker.size(), passage.length - 2 * kMarker.size());
}

std::optional<TextRange> locatePassage(const QString& text, const TextRange& range, const QString& expected) {
    if (expected.isEmpty()) return std::nullopt;
    // mid() cuts a range short at the end of the text, so the length is compared too.
    if (range.location >= 0 && text.mid(range.location, range.length) == expected &&
        range.length == expected.size())
        return range;
    std::optional<qint64> nearest;
    // Stepping by 1 also finds overlapping occurrences, and the strict comparison keeps the
    // earlier of two equally near.
    for (qint64 at = text.indexOf(expected); at >= 0; at = text.indexOf(expected, at + 1))
        if (!nearest || std::llabs(at - range.location) < std::llabs(*nearest - range.location)) nearest = at;
    if (!nearest) return std::nullopt;
    return TextRange{*nearest, expected.size()};
}

QString passageChangedMessage() {
    return QStringLiteral("The passage changed while the AI was working; nothing was replaced.");
}

}  // namespace quillory::AITextActions
