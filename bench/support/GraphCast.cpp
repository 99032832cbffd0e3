/*
 * Builds a fixed graph of characters and relationships by index arithmetic, so every call returns
 * the same data.
 */
#include "GraphCast.h"

#include "BenchSupport.h"

namespace quillory::bench {

GraphCast graphCast() {
    const QStringList& words = proseWords();
    const auto roles = allCases<CharacterRole>();
    const auto types = allCases<RelationshipType>();
    const auto statuses = allCases<RelationshipStatus>();
    GraphCast cast;
    for (int i = 0; i < 200; ++i) {
        Character c;
        c.id = i + 1;
        c.name = words.at(i % words.size()) + u' ' + words.at((i * 7 + 3) % words.size());
        // Every ninth character keeps the default role, and every fifth below has no group.
        if (i % 9) c.characterRole = roles.at(i % roles.size());
        if (i % 5) c.group = QStringLiteral("Faction %1").arg(i % 6);
        cast.characters.append(c);
    }
    for (int i = 0; i < 600; ++i) {
        Relationship r;
        r.id = i + 1;
        r.characterAId = i % 200 + 1;
        // Never equals characterAId: the difference, 36i + 11, is odd and so no multiple of 200.
        // The first pair is 1 and 12.
        r.characterBId = (i * 37 + 11) % 200 + 1;
        r.relationshipType = toRaw(types.at(i % types.size()));
        r.status = toRaw(statuses.at(i % statuses.size()));
        r.intensity = i % 11;
        cast.relationships.append(r);
    }
    return cast;
}

}  // namespace quillory::bench
