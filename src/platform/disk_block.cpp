#include "platform/disk_block.h"

#include <cstdlib>

#include <sys/mman.h>

namespace tavio {

char* AllocateDiskBlock(std::size_t bytes) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    auto* block = static_cast<char*>(std::aligned_alloc(kHugePage, size));
    if (block) ::madvise(block, size, MADV_HUGEPAGE);  // a hint: refused, small pages serve
    return block;
}

}  // namespace tavio
