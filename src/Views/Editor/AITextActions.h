#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Models/SceneComment.h"

// What the editor's AI actions send, and where a reply goes back into the text.
namespace quillory::AITextActions {

struct MagicFix {
    QString title;
    QString instruction;
};
// The entries of "AI Magic Fix", in menu order.
const QList<MagicFix>& magicFixes();
QString magicFixMenuTitle();

// The passage "++note++" holding `caret` in `paragraph` (both in UTF-16 units): markers pair up
// from the paragraph's start, first with second, third with fourth; a caret touching either end of a
// pair is inside it. The opening marker starts at most 100 units before the caret and the closing
// one ends at most 100 units after it. None outside every pair.
std::optional<TextRange> expansionPassage(const QString& paragraph, qint64 caret);
// The text between the passage's markers.
QString noteOf(const QString& paragraph, const TextRange& passage);

// Where a reply to a request about `expected` at `range` goes in `text` now: the same place when it
// still holds `expected`, else the occurrence of `expected` nearest to it (the earlier one on a tie);
// none when `expected` is gone.
std::optional<TextRange> locatePassage(const QString& text, const TextRange& range, const QString& expected);

// The message when nothing could be replaced.
QString passageChangedMessage();

}  // namespace quillory::AITextActions
