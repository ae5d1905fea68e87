#include "platform/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace tavio {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

}  // namespace

void BackHeapWithHugePages(std::size_t bytes) {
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

char* AllocateDiskBlock(std::size_t bytes) {
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    auto* block = static_cast<char*>(std::aligned_alloc(kHugePage, size));
    if (block) ::madvise(block, size, MADV_HUGEPAGE);  // a hint: refused, small pages serve
    return block;
}

}  // namespace tavio
