#include "Platform/Allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace quillory {

#if defined(__GLIBC__)
namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
constexpr int kDefaultTopPad = 128 * 1024;  // glibc's own

// Grows the heap by `stretch` at once and asks for that stretch in huge pages. The window's start
// touches some thousands of fresh 4 KB pages (its back buffer alone a thousand), and each first touch
// is a page fault: on a virtual machine a costly one. Where the kernel gives huge pages only on
// request, this stretch gets them; elsewhere nothing changes.
void growHeapInHugePages(std::size_t stretch) {
    mallopt(M_TOP_PAD, int(stretch));
    auto* before = static_cast<char*>(sbrk(0));
    // A block the heap's free top cannot hold makes it grow by the block and the pad at once.
    static void* volatile block;
    block = std::malloc(1024 * 1024);
    auto* after = static_cast<char*>(sbrk(0));
    std::free(block);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    // Under another allocator (a sanitizer's) the heap does not move.
    if (before == reinterpret_cast<char*>(-1) || after <= before) return;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace
#endif

void tuneAllocator() {
#if defined(__GLIBC__)
    // PDF export takes a fresh zeroed buffer of about 10 MB for every page. With glibc's defaults each one is
    // a new mapping whose pages fault in and are cleared again, which made a novel's export seconds slower;
    // kept below these thresholds, the heap reuses one buffer page after page.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    growHeapInHugePages(48 * 1024 * 1024);
#endif
}

}  // namespace quillory
