/*
 * Turns the full list of locations into the gallery's listing. Matching records become light
 * entries with precomputed sort keys, those entries are sorted, and the records are copied out in
 * the new order.
 */
#include "Views/Cast/LocationListing.h"

#include <QCollator>
#include <algorithm>
#include <vector>

#include "Views/Components/RecordText.h"

namespace quillory {

namespace {

// The rule every search of names follows: case ignored, canonically equivalent spellings equal.
bool matches(const Location& l, const SearchText& wanted) {
    // An empty search keeps records whose fields are all blank too.
    if (wanted.isEmpty()) return true;
    return wanted.matches(l.name) || wanted.matches(l.description) || wanted.matches(l.notes) ||
           (l.locationType && wanted.matches(toRaw(*l.locationType)));
}

// Points into the caller's list, which must stay unchanged until the results are copied out.
struct Entry {
    const Location* location;
    QCollatorSortKey nameKey;
    int typeRank;
    qint64 id;
};

// Has to stay above the values sortOrder() returns, or untyped locations would mix with typed
// ones.
constexpr int kUntypedRank = 1 << 20;

}  // namespace

QList<Location> filterAndSortLocations(const QList<Location>& locations, const QString& text,
                                       LocationSortOption option) {
    // The C locale compares code points; names sort as a reader expects whatever the setting.
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers: "Room 2" comes before "Room 10".
    collator.setNumericMode(true);
    std::vector<Entry> kept;
    kept.reserve(size_t(locations.size()));
    const SearchText wanted(text);
    for (const Location& l : locations) {
        if (!matches(l, wanted)) continue;
        // The key is made once per record, not at each comparison. A record without an id counts
        // as -1 and so precedes stored ones in a tie.
        kept.push_back({&l, collator.sortKey(l.name),
                        l.locationType ? sortOrder(*l.locationType) : kUntypedRank, l.id.value_or(-1)});
    }
    const auto byNameThenId = [](const Entry& a, const Entry& b) {
        const int names = a.nameKey.compare(b.nameKey);
        return names != 0 ? names < 0 : a.id < b.id;
    };
    switch (option) {
        case LocationSortOption::type:
            std::sort(kept.begin(), kept.end(), [&](const Entry& a, const Entry& b) {
                return a.typeRank != b.typeRank ? a.typeRank < b.typeRank : byNameThenId(a, b);
            });
            break;
        case LocationSortOption::name:
            std::sort(kept.begin(), kept.end(), byNameThenId);
            break;
        case LocationSortOption::recent:
            // The operands are reversed for the date but not for the id, so equal dates list the
            // lower id first.
            std::sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
                const QDateTime& x = a.location->createdAt;
                const QDateTime& y = b.location->createdAt;
                return x != y ? x > y : a.id < b.id;
            });
            break;
    }
    QList<Location> out;
    out.reserve(qsizetype(kept.size()));
    for (const Entry& e : kept) out.append(*e.location);
    return out;
}

}  // namespace quillory
