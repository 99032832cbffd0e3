#pragma once

#include <QString>

namespace quillory {

// What DatabaseManager::shared() calls with its message ("Failed to initialize database: …") before
// it ends the process, so that a program started from the desktop, whose standard error goes nowhere,
// can show it. None by default.
using LibraryOpenFailureHandler = void (*)(const QString& message);
void setLibraryOpenFailureHandler(LibraryOpenFailureHandler handler);

}  // namespace quillory
