#pragma once

#include <cstddef>

namespace tavio {

// Blocks of `bytes` and more are mapped for themselves and go back to the system when freed,
// rather than staying in the freeing thread's heap: threads that each held one large file
// buffer for a moment would otherwise keep that much memory each for the rest of the job.
// Process-wide; the C library's default threshold adapts upwards to every block freed.
void ReturnLargeBlocksToTheSystem(std::size_t bytes);

}  // namespace tavio
