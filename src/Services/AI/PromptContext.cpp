/*
 * Formats characters and locations as plain text lists for prompts, with a fixed sentence in place
 * of an empty list.
 */
#include "Services/AI/PromptContext.h"

#include <QStringList>

namespace quillory {

QString buildCharacterContext(const QList<Character>& characters) {
    if (characters.isEmpty()) return QStringLiteral("No characters defined yet.");
    QStringList entries;
    entries.reserve(characters.size());
    // The entry is added whole even when parts are empty: a character without traits still gets
    // its second line, ending after "Traits: ". Traits "brave" and "shy" give "  Traits: brave,
    // shy".
    for (const Character& c : characters)
        entries.append(QStringLiteral("- ") + c.name + QStringLiteral(": ") + c.description +
                       QStringLiteral("\n  Traits: ") + c.traits.join(QStringLiteral(", ")));
    return entries.join(u'\n');
}

QString buildLocationContext(const QList<Location>& locations) {
    if (locations.isEmpty()) return QStringLiteral("No locations defined yet.");
    QStringList lines;
    lines.reserve(locations.size());
    for (const Location& l : locations)
        lines.append(QStringLiteral("- ") + l.name + QStringLiteral(": ") + l.description);
    return lines.join(u'\n');
}

}  // namespace quillory
