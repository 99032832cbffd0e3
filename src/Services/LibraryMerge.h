#pragma once

#include <QString>

#include "Services/ImportSummary.h"

namespace quillory {

class Database;

// The record part of a library import: copies every table of the library attached as
// `sourceSchema` into "main", in an order where each table's references are already known.
namespace LibraryMerge {

inline const QString sourceSchema = QStringLiteral("src");

// Runs inside the caller's write transaction; the first failing statement throws.
void mergeTables(Database& db, ImportSummary& summary);

}  // namespace LibraryMerge

}  // namespace quillory
