#pragma once

#include <cstddef>

namespace tavio {

// Memory for direct reads from the disk (InputFile::OpenFromDisk) of at least `bytes`, aligned
// for them. It is laid out in whole huge pages and the kernel is asked to back it with them, so
// that a direct read lands in one contiguous piece of memory rather than hundreds of scattered
// pages: fewer, larger requests to the disk (a read-back measured several times cheaper on a
// virtual disk). Where the kernel keeps to small pages it works as any aligned memory. Released
// with std::free; null when memory is short.
char* AllocateDiskBlock(std::size_t bytes);

}  // namespace tavio
