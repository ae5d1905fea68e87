#pragma once

#include <cstddef>

namespace tavio {

// Writes all `size` bytes to a descriptor, going on after short writes and interruptions;
// false with errno set when a write fails.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace tavio
