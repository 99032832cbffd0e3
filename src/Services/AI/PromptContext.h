#pragma once

#include <QList>
#include <QString>

#include "Models/Character.h"
#include "Models/Location.h"

// The story's characters and locations as the short lists that prompts embed. Nothing is shortened
// and texts are copied as they are, line breaks included.

namespace quillory {

// One entry per character, in list order: "- <name>: <description>" and "  Traits: <a>, <b>", entries
// separated by one line feed; "No characters defined yet." for an empty list.
QString buildCharacterContext(const QList<Character>& characters);

// One line per location, in list order: "- <name>: <description>"; "No locations defined yet." for an
// empty list.
QString buildLocationContext(const QList<Location>& locations);

}  // namespace quillory
