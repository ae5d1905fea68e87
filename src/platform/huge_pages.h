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

// Memory for direct reads from the disk (InputFile::OpenFromDisk) of at least `bytes`, aligned
// for them. It is laid out in whole huge pages and the kernel is asked to back it with them, so
// that a direct read lands in one contiguous piece of memory rather than hundreds of scattered
// pages: fewer, larger requests to the disk (a read-back measured several times cheaper on a
// virtual disk). Where the kernel keeps to small pages it works as any aligned memory. Released
// with std::free; null when memory is short.
char* AllocateDiskBlock(std::size_t bytes);

}  // namespace tavio
