#pragma once

namespace quillory::bench {

// Counts the disk syncs SQLite asks for, through a VFS laid over the default one. Install before any
// library is opened.
void installSyncCounter();
long syncCount();

}  // namespace quillory::bench
