#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Models/Character.h"

namespace quillory {

// One occurrence of a character's name in a text: positions in UTF-16 units, and the character it
// links to (none for a character not stored yet).
struct NameMark {
    int start = 0;
    int length = 0;
    std::optional<qint64> characterId;
    bool operator==(const NameMark&) const = default;
};

// Every whole-word, case-sensitive occurrence of the names of `characters` in `text`, in text order.
// Names blank after trimming spaces and tabs are left out; the rest are matched as written, tried in
// list order at each position (so with "John" before "John Smith" only "John" is marked); a name
// shared by several characters links to the first of them.
QList<NameMark> findCharacterNames(const QString& text, const QList<Character>& characters);

}  // namespace quillory
