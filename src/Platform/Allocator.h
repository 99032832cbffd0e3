#pragma once

namespace quillory {

// Sets the process's memory allocator up for the application's large short-lived buffers, and asks
// for the start's heap in huge pages. Call once, first thing in main().
void tuneAllocator();

}  // namespace quillory
