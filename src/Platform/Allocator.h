#pragma once

namespace quillory {

// Sets the process's memory allocator up for the application's large short-lived buffers. Call once,
// first thing in main().
void tuneAllocator();

}  // namespace quillory
