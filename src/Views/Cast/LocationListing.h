#pragma once

#include <QList>
#include <QString>

#include "Models/Enumerations.h"
#include "Models/Location.h"

namespace quillory {

// The location gallery's orders; the raw texts are the sort menu's items.
enum class LocationSortOption { type, name, recent };
QUILLORY_RAW_ENUM(LocationSortOption, {LocationSortOption::type, "By Type"},
                  {LocationSortOption::name, "By Name"}, {LocationSortOption::recent, "Recently Added"});

// What the gallery's content area shows when nothing is selected.
enum class LocationViewMode { grid, map };
QUILLORY_RAW_ENUM(LocationViewMode, {LocationViewMode::grid, "Grid"}, {LocationViewMode::map, "World Map"});

// The gallery's listing: the locations whose name, description, notes or type holds `text`
// (case-insensitive; empty keeps all), in `option`'s order. By type: the type's display rank, untyped
// last, then name; by name: name; recently added: newest first. Names compare as the user's locale
// sorts them; ids break every remaining tie, so the order never depends on the list's.
QList<Location> filterAndSortLocations(const QList<Location>& locations, const QString& text,
                                       LocationSortOption option);

}  // namespace quillory
