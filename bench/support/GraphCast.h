#pragma once

#include <QList>

#include "Models/Character.h"
#include "Models/Relationship.h"

namespace quillory::bench {

// The relationship graph's measuring cast: 200 characters in every role and six factions, 600
// relationships of every type and status, between characters chosen to cross the graph.
struct GraphCast {
    QList<Character> characters;
    QList<Relationship> relationships;
};
GraphCast graphCast();

}  // namespace quillory::bench
