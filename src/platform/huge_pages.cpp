#include "platform/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace tavio {

void BackHeapWithHugePages(std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    // Large blocks would otherwise get mappings of their own, outside the advised range, and
    // the freed reserve below would be handed back to the system.
    if (mallopt(M_MMAP_MAX, 0) != 1 || mallopt(M_TRIM_THRESHOLD, INT_MAX) != 1) return;
    // Grow the heap by the reserve, advise it, and free it for the blocks to come: the memory
    // is only reserved, pages are made when first written.
    void* reserve = std::malloc(bytes + kHugePage);
    if (!reserve) return;
    const auto start = reinterpret_cast<std::uintptr_t>(reserve);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes + kHugePage) & ~(kHugePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(reserve);
}

}  // namespace tavio
