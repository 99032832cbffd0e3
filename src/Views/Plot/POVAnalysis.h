#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/Character.h"
#include "Models/POVKnowledgeEntry.h"
#include "Models/SceneWithChapter.h"
#include "ViewModels/POVCharacterStats.h"
#include "Views/Style/Theme.h"

// What the point-of-view manager's tabs derive from the scene sequence and the statistics.
namespace quillory {

using TimelineItem = SceneWithChapter;

// --- Colour and badge ---

// The eight point-of-view colours as hex colour texts, in palette order.
const QStringList& povPalette();
// FNV-1a (64 bits) over the UTF-8 of the name in Unicode normal form C, read as a signed value: the
// same in every run, so a character keeps its colour between sessions.
qint64 povNameHash(const QString& name);
// The hash's magnitude modulo 8; the smallest 64-bit value (whose magnitude does not fit) gives 0.
int povPaletteIndex(qint64 hash);
// A character's point-of-view colour, chosen by its name.
QColor povColor(const QString& name);
// The name's first user-perceived character upper-cased by the full rules ("ß" → "SS"); nothing for
// an empty name.
std::optional<QString> badgeLetter(const QString& name);

// --- Screen time ---

struct POVBalance {
    double ratio = 0;  // fewest scenes / most scenes
    bool balanced = false;
    int percent = 0;  // ratio × 100, truncated
};

struct ScreenTimeSummary {
    qint64 totalScenes = 0;
    qint64 totalWords = 0;
    qint64 unassignedScenes = 0;  // scenes without a point-of-view identifier
    qint64 povCharacters = 0;
    std::optional<POVBalance> balance;        // with two or more characters
    QList<POVCharacterStats> needsAttention;  // in the statistics' order

    static ScreenTimeSummary of(const QList<TimelineItem>& items, const QList<POVCharacterStats>& stats);
};

// A character's share of all scenes (0 without scenes) and that share in whole percent, truncated.
double sceneRatio(qint64 sceneCount, qint64 totalScenes);
int scenePercent(qint64 sceneCount, qint64 totalScenes);

// --- Scene order ---

// The positions of the scenes in runs of three or more consecutive scenes with the same
// point-of-view identifier (known to the cast or not).
QSet<int> runWarnings(const QList<TimelineItem>& items);

// The advice beside the scene list, in order; empty without scenes.
QStringList suggestions(const QList<TimelineItem>& items, const QList<POVCharacterStats>& stats,
                        const QSet<int>& runs);

// The colour of a scene's conflict mark: red for high or intense, orange for medium or moderate,
// yellow otherwise; nothing (no mark) for an empty text.
std::optional<Theme::Color> conflictColor(const QString& conflict);

// One scene of the scene-order list.
struct SceneOrderRow {
    int index = 0;  // position in the whole book
    Scene scene;
    QString title;  // as the chapter list names the scene: an untitled one by its opening words
    Chapter chapter;
    std::optional<QString> characterName;  // the point-of-view character, when one is loaded
    bool isRunWarning = false;

    std::optional<qint64> id() const { return scene.id; }
    // The row's background: orange for a run, grey for no point of view, none otherwise.
    std::optional<QColor> tint() const;
};

QList<SceneOrderRow> sceneOrderRows(const QList<TimelineItem>& items, const QList<Character>& characters,
                                    const QSet<int>& runs);

// --- Timeline sync ---

// The scenes of one story date label, in reading order.
struct TimelineGroup {
    QString label;
    QList<TimelineItem> scenes;
};

// The dated scenes grouped by exact label, ordered by their first scene's sort key (none: 0); equal
// keys keep the order in which their labels first appear.
QList<TimelineGroup> timelineGroups(const QList<TimelineItem>& items);

struct ConcurrentIssue {
    QString label;
    QString issue;
};

// One issue per group in which a point-of-view identifier occurs in two or more scenes, naming the
// repeated characters in order of first appearance ("Unknown POV" for identifiers no loaded
// character has, once).
QList<ConcurrentIssue> concurrentIssues(const QList<TimelineGroup>& groups,
                                        const QList<Character>& characters);

// The name shown for a point of view no loaded character has.
QString unknownPOVName();

// --- Knowledge map ---

enum class Awareness { knows, unaware };

// The entry after the writer pressed `choice` for a character: pressing the button that alone is
// active takes the character out of that list; otherwise the character goes to the end of the
// chosen list (unless there) and leaves the other one. Other identifiers keep their order.
POVKnowledgeEntry withAwareness(POVKnowledgeEntry entry, qint64 characterId, Awareness choice);

// The characters, in list order, that tell at least one of the scenes.
QList<Character> povCharacters(const QList<Character>& characters, const QList<TimelineItem>& items);

struct KeptInTheDark {
    Character character;
    int secrets = 0;  // entries the character is unaware of
};

// The five characters unaware of the most entries, ties in list order; characters unaware of
// nothing (or without an id) are not listed.
QList<KeptInTheDark> keptInTheDark(const QList<POVKnowledgeEntry>& entries,
                                   const QList<Character>& characters);

// "1 secret", "9 secrets".
QString secretCount(int secrets);

// Entries per category with at least one, in category order, whatever the filter.
QList<QPair<KnowledgeCategory, int>> knowledgeCategoryCounts(const QList<POVKnowledgeEntry>& entries);

}  // namespace quillory
