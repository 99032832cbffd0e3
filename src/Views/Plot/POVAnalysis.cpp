/*
 * Free functions that turn the scene sequence, the per-character statistics and the knowledge
 * entries into display values, each working on its arguments and returning a fresh result; the
 * constant palette is the one thing kept between calls. The positions found by runWarnings feed
 * suggestions and sceneOrderRows, so all three need the same item list in the same order. The
 * groups built by timelineGroups go on to concurrentIssues. Statistics are read as sorted by scene
 * count, largest first: the first entry counts as the most and the last as the least.
 */
#include "Views/Plot/POVAnalysis.h"

#include <QHash>
#include <limits>

#include "Platform/Graphemes.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/HexColor.h"

namespace quillory {

const QStringList& povPalette() {
    // Built on the first call and kept, so the returned reference stays valid. The length must
    // match the modulo in povPaletteIndex, and reordering the entries would recolour existing
    // characters.
    static const QStringList palette{
        QStringLiteral("#3B82F6"), QStringLiteral("#10B981"), QStringLiteral("#8B5CF6"),
        QStringLiteral("#F59E0B"), QStringLiteral("#EF4444"), QStringLiteral("#EC4899"),
        QStringLiteral("#14B8A6"), QStringLiteral("#F97316"),
    };
    return palette;
}

// Normalizing first makes "é" typed as one code point and as "e" plus a combining accent hash
// alike. An empty name skips the loop and yields the starting value.
qint64 povNameHash(const QString& name) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : name.normalized(QString::NormalizationForm_C).toUtf8()) {
        // The step through quint8 matters where char is signed: byte 0xC3 would otherwise widen to
        // 0xFFFFFFFFFFFFFFC3 and disturb the upper bits too.
        hash ^= quint64(quint8(byte));
        // Relies on unsigned wrap-around modulo 2^64; the same product in a signed type would be
        // undefined on overflow.
        hash *= 0x100000001b3ULL;
    }
    return qint64(hash);
}

int povPaletteIndex(qint64 hash) {
    // Must come before the negation below, which would overflow for this value. Other negatives
    // use their magnitude: -13 becomes 13, and 13 % 8 picks entry 5.
    if (hash == std::numeric_limits<qint64>::min()) return 0;
    return int((hash < 0 ? -hash : hash) % 8);
}

QColor povColor(const QString& name) {
    return colorFromHex(povPalette().at(povPaletteIndex(povNameHash(name))));
}

std::optional<QString> badgeLetter(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    return Graphemes::prefix(name, 1).toUpper();
}

// --- Screen time ---

double sceneRatio(qint64 sceneCount, qint64 totalScenes) {
    return totalScenes < 1 ? 0.0 : double(sceneCount) / double(totalScenes);
}

int scenePercent(qint64 sceneCount, qint64 totalScenes) {
    // In whole numbers: the floating quotient shows 29 of 100 as 28 %.
    return totalScenes < 1 ? 0 : int(sceneCount * 100 / totalScenes);
}

ScreenTimeSummary ScreenTimeSummary::of(const QList<TimelineItem>& items,
                                        const QList<POVCharacterStats>& stats) {
    ScreenTimeSummary summary;
    summary.totalScenes = items.size();
    for (const TimelineItem& item : items) {
        summary.totalWords += item.scene.wordCount;
        // Tests whether an identifier is set, not whether a character has it, so a scene pointing
        // at an unloaded character still counts as assigned.
        if (!item.scene.povCharacterId) ++summary.unassignedScenes;
    }
    summary.povCharacters = stats.size();
    for (const POVCharacterStats& entry : stats)
        if (entry.needsAttention()) summary.needsAttention.append(entry);
    // With one character the first and last entries are the same, so there is nothing to compare
    // and balance stays unset.
    if (stats.size() >= 2) {
        const qint64 most = stats.constFirst().sceneCount;
        const qint64 least = stats.constLast().sceneCount;
        POVBalance balance;
        // Counts of 8 and 3 give a ratio of 0.375, not balanced, and 37 percent. If the largest
        // count is 0, both helpers return 0 instead of dividing.
        balance.ratio = sceneRatio(least, most);
        balance.balanced = balance.ratio >= 0.5;
        balance.percent = scenePercent(least, most);
        summary.balance = balance;
    }
    return summary;
}

// --- Scene order ---

QSet<int> runWarnings(const QList<TimelineItem>& items) {
    QSet<int> flagged;
    int runStart = 0;
    for (int i = 1; i < items.size(); ++i) {
        const std::optional<qint64>& pov = items.at(i).scene.povCharacterId;
        // The check for a set identifier is needed because two empty optionals compare equal;
        // without it, neighbouring scenes with no point of view would form a run.
        if (pov && pov == items.at(i - 1).scene.povCharacterId) {
            // From the third scene on, the whole run is inserted again at each step and the set
            // absorbs the repeats: a run at 4 to 7 adds 4, 5, 6 at i = 6, then 4 to 7 at i = 7.
            if (i - runStart >= 2)
                for (int k = runStart; k <= i; ++k) flagged.insert(k);
        } else {
            runStart = i;
        }
    }
    return flagged;
}

QStringList suggestions(const QList<TimelineItem>& items, const QList<POVCharacterStats>& stats,
                        const QSet<int>& runs) {
    QStringList advice;
    if (items.isEmpty()) return advice;
    if (runs.size() >= 3)
        advice.append(
            QStringLiteral("⚠️ %1 consecutive scenes share the same POV — consider interleaving "
                           "other perspectives to build tension.")
                .arg(runs.size()));
    qint64 unassigned = 0;
    for (const TimelineItem& item : items)
        if (!item.scene.povCharacterId) ++unassigned;
    if (unassigned == 1)
        advice.append(QStringLiteral("📝 1 scene has no POV character assigned."));
    else if (unassigned > 1)
        advice.append(QStringLiteral("📝 %1 scenes have no POV character assigned.").arg(unassigned));
    // The test for at least one scene guards the division. The limit is lower than the 0.5 used
    // for balance, so 2 scenes against 5 (0.4) is not balanced yet draws no advice here. Both
    // names go into a single arg call, so a name containing "%2" is not taken for a placeholder.
    if (stats.size() > 1 && stats.constFirst().sceneCount >= 1 &&
        double(stats.constLast().sceneCount) / double(stats.constFirst().sceneCount) < 0.4)
        advice.append(
            QStringLiteral("⚖️ Screen time is imbalanced — %1 has significantly more scenes than %2.")
                .arg(stats.constFirst().character.name, stats.constLast().character.name));
    if (advice.isEmpty())
        advice.append(QStringLiteral("✅ Scene order looks well-structured for multi-POV storytelling."));
    return advice;
}

std::optional<Theme::Color> conflictColor(const QString& conflict) {
    if (conflict.isEmpty()) return std::nullopt;
    const QString lowered = conflict.toLower();
    const auto has = [&](const char* word) { return lowered.contains(QLatin1String(word)); };
    // Matches anywhere in the text, strongest words first, so "medium to high" comes out red.
    if (has("high") || has("intense")) return Theme::SystemColors::red;
    if (has("medium") || has("moderate")) return Theme::SystemColors::orange;
    return Theme::SystemColors::yellow;
}

std::optional<QColor> SceneOrderRow::tint() const {
    if (isRunWarning) return Theme::SystemColors::orange.color(0.06);
    if (!scene.povCharacterId) return Theme::SystemColors::secondary.color(0.04);
    return std::nullopt;
}

QList<SceneOrderRow> sceneOrderRows(const QList<TimelineItem>& items, const QList<Character>& characters,
                                    const QSet<int>& runs) {
    QHash<qint64, QString> names;  // the first character with an id wins
    for (const Character& character : characters)
        if (character.id && !names.contains(*character.id)) names.insert(*character.id, character.name);
    QList<SceneOrderRow> rows;
    rows.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        SceneOrderRow row;
        row.index = i;
        row.scene = items.at(i).scene;
        row.title = sceneDisplayTitle(row.scene);
        row.chapter = items.at(i).chapter;
        if (const std::optional<qint64>& pov = row.scene.povCharacterId) {
            // An identifier that no loaded character has leaves characterName unset, while the
            // scene keeps its identifier and so gets no grey tint.
            const auto found = names.constFind(*pov);
            if (found != names.cend()) row.characterName = *found;
        }
        row.isRunWarning = runs.contains(i);
        rows.append(std::move(row));
    }
    return rows;
}

// --- Timeline sync ---

QList<TimelineGroup> timelineGroups(const QList<TimelineItem>& items) {
    QList<TimelineGroup> groups;
    // Holds positions in groups rather than pointers, since appending may move the elements.
    QHash<QString, qsizetype> indexOf;
    for (const TimelineItem& item : items) {
        if (!item.scene.storyDateLabel) continue;
        const QString& label = *item.scene.storyDateLabel;
        auto found = indexOf.constFind(label);
        if (found == indexOf.cend()) {
            // The size is read before the append below, so it is the position the new group is
            // about to take.
            found = indexOf.insert(label, groups.size());
            groups.append({label, {}});
        }
        groups[*found].scenes.append(item);
    }
    // Sorting has to wait until grouping is done, because it invalidates the positions in indexOf.
    // Each group was given a scene when it was created, so first() is valid. First keys 20, none,
    // 20 end up as none, 20, 20, with the two 20s in their earlier order.
    std::stable_sort(groups.begin(), groups.end(), [](const TimelineGroup& a, const TimelineGroup& b) {
        return a.scenes.first().scene.storySortKey.value_or(0) <
               b.scenes.first().scene.storySortKey.value_or(0);
    });
    return groups;
}

QString unknownPOVName() {
    return QStringLiteral("Unknown POV");
}

QList<ConcurrentIssue> concurrentIssues(const QList<TimelineGroup>& groups,
                                        const QList<Character>& characters) {
    QList<ConcurrentIssue> issues;
    for (const TimelineGroup& group : groups) {
        QList<qint64> order;
        QHash<qint64, int> counts;
        for (const TimelineItem& item : group.scenes) {
            const std::optional<qint64>& id = item.scene.povCharacterId;
            if (!id) continue;
            // The old count is 0 only at the first sighting, so each identifier enters order once.
            if (counts[*id]++ == 0) order.append(*id);
        }
        QStringList names;
        for (const qint64 id : order) {
            if (counts.value(id) < 2) continue;
            const auto character = std::find_if(characters.begin(), characters.end(),
                                                [id](const Character& c) { return c.id == id; });
            const QString name = character != characters.end() ? character->name : unknownPOVName();
            // Loaded characters who share a name are each listed, while the placeholder is added
            // once: two repeated unknown identifiers give "Unknown POV appears", two characters
            // called Ana give "Ana, Ana appear".
            if (!names.contains(name) || character != characters.end()) names.append(name);
        }
        if (names.isEmpty()) continue;
        const QString verb = names.size() == 1 ? QStringLiteral("appears") : QStringLiteral("appear");
        issues.append({group.label, QStringLiteral("⚠️ %1 %2 in multiple scenes at this time")
                                        .arg(names.join(QStringLiteral(", ")), verb)});
    }
    return issues;
}

// --- Knowledge map ---

POVKnowledgeEntry withAwareness(POVKnowledgeEntry entry, qint64 characterId, Awareness choice) {
    // Both references point into the by-value copy, so edits through them reach the returned entry
    // and leave the caller's untouched.
    QList<qint64>& chosen =
        choice == Awareness::knows ? entry.knownByCharacterIds : entry.unknownToCharacterIds;
    QList<qint64>& other =
        choice == Awareness::knows ? entry.unknownToCharacterIds : entry.knownByCharacterIds;
    // An identifier present in both lists does not count as a toggle: pressing knows then keeps it
    // as known and clears it from the unaware list.
    if (chosen.contains(characterId) && !other.contains(characterId)) {
        chosen.removeAll(characterId);
        return entry;
    }
    if (!chosen.contains(characterId)) chosen.append(characterId);
    other.removeAll(characterId);
    return entry;
}

QList<Character> povCharacters(const QList<Character>& characters, const QList<TimelineItem>& items) {
    QSet<qint64> tellers;
    for (const TimelineItem& item : items)
        if (item.scene.povCharacterId) tellers.insert(*item.scene.povCharacterId);
    QList<Character> listed;
    // Walking the characters rather than the set gives a stable order and drops identifiers no
    // character has.
    for (const Character& character : characters)
        if (character.id && tellers.contains(*character.id)) listed.append(character);
    return listed;
}

QList<KeptInTheDark> keptInTheDark(const QList<POVKnowledgeEntry>& entries,
                                   const QList<Character>& characters) {
    QHash<qint64, int> secrets;
    for (const POVKnowledgeEntry& entry : entries) {
        const QList<qint64>& unaware = entry.unknownToCharacterIds;
        // indexOf finds the first occurrence, so later duplicates fail the test: 5, 5, 8 adds one
        // for 5 and one for 8.
        for (qsizetype i = 0; i < unaware.size(); ++i)
            if (unaware.indexOf(unaware[i]) == i) ++secrets[unaware[i]];  // once per entry
    }
    QList<KeptInTheDark> rows;
    for (const Character& character : characters)
        if (character.id && secrets.value(*character.id) > 0)
            rows.append({character, secrets.value(*character.id)});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const KeptInTheDark& a, const KeptInTheDark& b) { return a.secrets > b.secrets; });
    // Cut only after sorting, or a character with many secrets late in the list could be lost.
    if (rows.size() > 5) rows.resize(5);
    return rows;
}

QString secretCount(int secrets) {
    return secrets == 1 ? QStringLiteral("1 secret") : QStringLiteral("%1 secrets").arg(secrets);
}

QList<QPair<KnowledgeCategory, int>> knowledgeCategoryCounts(const QList<POVKnowledgeEntry>& entries) {
    QList<QPair<KnowledgeCategory, int>> rows;
    for (const KnowledgeCategory category : allCases<KnowledgeCategory>()) {
        const auto count =
            std::count_if(entries.begin(), entries.end(),
                          [category](const POVKnowledgeEntry& e) { return e.category == category; });
        if (count > 0) rows.append({category, int(count)});
    }
    return rows;
}

}  // namespace quillory
