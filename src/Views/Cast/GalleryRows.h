#pragma once

#include <QList>
#include <QString>

#include "Models/Character.h"
#include "Models/Enumerations.h"

namespace quillory {

// The gallery's orders; the raw texts are the sort menu's items.
enum class CharacterSortOption { role, name, recent };
QUILLORY_RAW_ENUM(CharacterSortOption, {CharacterSortOption::role, "By Role"},
                  {CharacterSortOption::name, "By Name"}, {CharacterSortOption::recent, "Recently Added"});

// One row of the gallery: a section header or a character's card.
struct GalleryRow {
    enum class Kind { header, card };
    Kind kind = Kind::card;
    QString title;        // a header's text
    Character character;  // a card's character

    // Stable across rebuilds: the header's title or the character's id.
    QString key() const;
    bool operator==(const GalleryRow&) const = default;
};

// The gallery's rows: characters whose name or description holds `search` (case-insensitive, as
// typed), sorted stably by `sort`; with the role order, grouped under role headers (Protagonist …
// Background, then Unassigned), each group by name. Names compare by code point after canonical
// composition, so upper case sorts before lower case.
QList<GalleryRow> galleryRows(const QList<Character>& characters, const QString& search,
                              CharacterSortOption sort);

}  // namespace quillory
