#pragma once

#include <cstddef>

namespace tavio {

// Lets the next `bytes` of this process's memory blocks come from heap pages backed by huge
// pages where the system grants them on request (transparent huge pages in "madvise" mode).
// A short-lived program that fills tens of megabytes once otherwise spends a large share of
// its time faulting them in one small page at a time. From the call on, blocks of every size
// come from the heap, and freed ones stay with the process until it ends: for programs that
// run one task and exit. Where refused, memory works as before.
void BackHeapWithHugePages(std::size_t bytes);

}  // namespace tavio
