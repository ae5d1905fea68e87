#include "platform/memory_return.h"

#include <malloc.h>

#include <climits>

namespace tavio {

void ReturnLargeBlocksToTheSystem(std::size_t bytes) {
    ::mallopt(M_MMAP_THRESHOLD, bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes));
}

}  // namespace tavio
