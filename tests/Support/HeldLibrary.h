#pragma once

#include <SQLiteCpp/Database.h>

#include <QString>

namespace quillory::test {

// Another program holding the library's write lock: the program's writes are refused ("database is
// locked") while its reads go on, until release() or the end of the holder.
class HeldLibrary {
  public:
    explicit HeldLibrary(const QString& path) : other_(path.toStdString(), SQLite::OPEN_READWRITE) {
        other_.exec("BEGIN IMMEDIATE");
    }
    ~HeldLibrary() { release(); }
    HeldLibrary(const HeldLibrary&) = delete;
    HeldLibrary& operator=(const HeldLibrary&) = delete;

    void release() {
        if (!held_) return;
        other_.exec("ROLLBACK");
        held_ = false;
    }

  private:
    SQLite::Database other_;
    bool held_ = true;
};

}  // namespace quillory::test
