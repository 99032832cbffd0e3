/*
 * Turns the characters into the gallery's flat list of rows: it filters by the search text, sorts
 * what is left, then emits cards, with a header before each group when sorting by role. Sorting
 * works on light entries that point at the characters, and the characters are copied once, into
 * the finished rows.
 */
#include "Views/Cast/GalleryRows.h"

#include <algorithm>
#include <vector>

#include "Views/Components/RecordText.h"

namespace quillory {

// The prefixes keep the two kinds apart: a header titled "12" and the card of character 12 get
// different keys.
QString GalleryRow::key() const {
    return kind == Kind::header ? QStringLiteral("header:") + title
                                : QStringLiteral("card:") + QString::number(character.id.value_or(-1));
}

namespace {

// Puts characters without a role last, as long as sortOrder() stays below it for real roles.
constexpr int kNoRoleRank = 999;

// Holds the normalized name and the rank, so they are worked out once per character and not at
// every comparison. The pointer refers to the caller's list and is good only during the call.
struct Entry {
    const Character* character;
    QString nameKey;
    int roleRank;
};

}  // namespace

QList<GalleryRow> galleryRows(const QList<Character>& characters, const QString& search,
                              CharacterSortOption sort) {
    std::vector<Entry> kept;
    kept.reserve(characters.size());
    // A name typed with a combining accent is found by the same name typed with a composed one.
    const SearchText wanted(search);
    for (const Character& c : characters) {
        if (!wanted.matches(c.name) && !wanted.matches(c.description)) continue;
        kept.push_back({&c, c.name.normalized(QString::NormalizationForm_C),
                        c.characterRole ? sortOrder(*c.characterRole) : kNoRoleRank});
    }

    const auto byName = [](const Entry& a, const Entry& b) {
        return compareCodePoints(a.nameKey, b.nameKey) < 0;
    };
    switch (sort) {
        case CharacterSortOption::role:
            std::stable_sort(kept.begin(), kept.end(), [&](const Entry& a, const Entry& b) {
                return a.roleRank != b.roleRank ? a.roleRank < b.roleRank : byName(a, b);
            });
            break;
        case CharacterSortOption::name:
            std::stable_sort(kept.begin(), kept.end(), byName);
            break;
        case CharacterSortOption::recent:
            std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
                // Newest first; the stable sort leaves characters with equal times in their
                // incoming order.
                return a.character->createdAt > b.character->createdAt;
            });
            break;
    }

    QList<GalleryRow> rows;
    // Leaves room for the headers too: six roles and "Unassigned".
    rows.reserve(qsizetype(kept.size()) + 7);
    // Starts empty, which differs from any rank, so the first card gets a header too. Ranks 0, 0,
    // 2, 999 put headers before the first, third and fourth cards.
    std::optional<int> groupRank;
    for (const Entry& e : kept) {
        // Sorted by rank, so each role's group is one run headed once.
        if (sort == CharacterSortOption::role && groupRank != e.roleRank) {
            groupRank = e.roleRank;
            const QString title = e.character->characterRole ? toRaw(*e.character->characterRole)
                                                             : QStringLiteral("Unassigned");
            rows.append(GalleryRow{GalleryRow::Kind::header, title, {}});
        }
        rows.append(GalleryRow{GalleryRow::Kind::card, {}, *e.character});
    }
    return rows;
}

}  // namespace quillory
