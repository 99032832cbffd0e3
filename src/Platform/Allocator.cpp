#include "Platform/Allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillory {

void tuneAllocator() {
#if defined(__GLIBC__)
    // PDF export takes a fresh zeroed buffer of about 10 MB for every page. With glibc's defaults each one is
    // a new mapping whose pages fault in and are cleared again, which made a novel's export seconds slower;
    // kept below these thresholds, the heap reuses one buffer page after page.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace quillory
