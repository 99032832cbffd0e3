/*
 * Gives tests a log recorder, a throwaway library on disk and a way to let queued Qt work finish.
 * Recorder and library are scoped objects that undo their set-up when they go.
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"

namespace quillory::test {

// Collects log lines while alive.
class LogCapture {
  public:
    LogCapture() {
        // The lambda holds this object's address, so the destructor has to clear the sink.
        Log::setSink([this](const QString& line) { lines.append(line); });
    }
    ~LogCapture() { Log::setSink({}); }
    bool contains(const QString& text) const {
        for (const QString& l : lines)
            if (l.contains(text)) return true;
        return false;
    }
    QStringList lines;
};

// A fresh library in its own temporary folder.
struct TempLibrary {
    TempLibrary() : manager(DatabaseManager::openAt(dir.path())) {}
    explicit TempLibrary(const DatabaseMigrator& migrator)
        : manager(DatabaseManager::openAt(dir.path(), migrator)) {}
    DatabaseManager& db() { return *manager; }
    QString folder() const { return dir.path(); }

    // Declared before the manager: the folder exists when openAt runs and outlives the manager.
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
};

// Runs queued events (posted follow-ups, zero timers).
inline void drainEvents() {
    // Handling one event may post another, hence several passes.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace quillory::test
