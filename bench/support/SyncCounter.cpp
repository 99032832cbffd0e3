/*
 * Counts SQLite's sync requests by registering a VFS that wraps the default one. Each opened file
 * is a CountingFile with the base VFS's own file in the memory right after it; calls arrive at the
 * outer file and are passed to the inner one, with xSync raising the counter on the way.
 */
#include "SyncCounter.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace quillory::bench {

namespace {

std::atomic<long> syncs{0};
sqlite3_vfs* base = nullptr;
sqlite3_vfs counting;

// A file of the counting VFS: the base file followed by nothing else; only xSync is replaced.
struct CountingFile {
    // Must stay the first member, because SQLite handles the whole object through a sqlite3_file
    // pointer.
    sqlite3_file header;
    const sqlite3_io_methods* baseMethods;
    sqlite3_io_methods methods;
};

sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(CountingFile));
}

int countingSync(sqlite3_file* f, int flags) {
    ++syncs;
    return inner(f)->pMethods->xSync(inner(f), flags);
}

// Passes one I/O method on with the inner file in place of the outer. A method left as copied from
// the base would receive the wrong file pointer.
template <auto Member, class... A>
int forward(sqlite3_file* f, A... a) {
    return (inner(f)->pMethods->*Member)(inner(f), a...);
}

int countingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<CountingFile*>(f);
    std::memset(file, 0, sizeof *file);
    const int rc = base->xOpen(base, name, inner(f), flags, outFlags);
    // The zeroed header keeps pMethods null here, which tells SQLite not to call xClose on this
    // file.
    if (rc != SQLITE_OK || !inner(f)->pMethods) return rc;
    const sqlite3_io_methods* m = inner(f)->pMethods;
    file->methods = *m;
    file->methods.xClose = [](sqlite3_file* g) { return inner(g)->pMethods->xClose(inner(g)); };
    file->methods.xRead = forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>;
    file->methods.xWrite = forward<&sqlite3_io_methods::xWrite, const void*, int, sqlite3_int64>;
    file->methods.xTruncate = forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>;
    file->methods.xSync = countingSync;
    file->methods.xFileSize = forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>;
    file->methods.xLock = forward<&sqlite3_io_methods::xLock, int>;
    file->methods.xUnlock = forward<&sqlite3_io_methods::xUnlock, int>;
    file->methods.xCheckReservedLock = forward<&sqlite3_io_methods::xCheckReservedLock, int*>;
    file->methods.xFileControl = forward<&sqlite3_io_methods::xFileControl, int, void*>;
    file->methods.xSectorSize = forward<&sqlite3_io_methods::xSectorSize>;
    file->methods.xDeviceCharacteristics = forward<&sqlite3_io_methods::xDeviceCharacteristics>;
    // The copied table keeps the base's iVersion, so the later methods are wrapped just where that
    // version has them.
    if (m->iVersion >= 2) {
        file->methods.xShmMap = forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>;
        file->methods.xShmLock = forward<&sqlite3_io_methods::xShmLock, int, int, int>;
        file->methods.xShmBarrier = [](sqlite3_file* g) { inner(g)->pMethods->xShmBarrier(inner(g)); };
        file->methods.xShmUnmap = forward<&sqlite3_io_methods::xShmUnmap, int>;
    }
    if (m->iVersion >= 3) {
        file->methods.xFetch = forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>;
        file->methods.xUnfetch = forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>;
    }
    file->baseMethods = m;
    file->header.pMethods = &file->methods;
    return rc;
}

}  // namespace

void installSyncCounter() {
    // A second installation would find the counting VFS as the default and make it its own base,
    // so opening a file would recurse without end.
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    counting = *base;
    counting.zName = "quillory-sync-counter";
    // SQLite allocates this many bytes per file: the wrapper and the base's file behind it.
    counting.szOsFile = int(sizeof(CountingFile)) + base->szOsFile;
    counting.xOpen = countingOpen;
    sqlite3_vfs_register(&counting, 1);
}

long syncCount() {
    return syncs.load();
}

}  // namespace quillory::bench
