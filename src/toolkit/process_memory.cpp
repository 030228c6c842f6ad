#include "toolkit/process_memory.h"

#include <cstdlib>  // any C library header defines __GLIBC__ under the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tk {
namespace {

#if defined(__GLIBC__)
// Left to itself the allocator raises this size each time such a block is freed; the
// large blocks of a large file's load then come from the shared heap, where their
// memory stays with the process after they go, and the load peaks megabytes higher.
constexpr int kOwnPagesBlockBytes = 128 * 1024;
#endif

}  // namespace

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnPagesBlockBytes);
#endif
}

}  // namespace tk
