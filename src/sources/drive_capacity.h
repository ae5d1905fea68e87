#pragma once

#include <cstdint>
#include <string>

namespace tavio {

// Capacity text of the drive with letter index (0 = A): decimal megabytes below 950, else
// gigabytes with "G"; "N/A" when the drive has no volume or its size cannot be asked.
void FormatDriveCapacity(int index, std::string& text);

// The rule alone, for a known size in bytes.
std::string FormatCapacityBytes(std::uint64_t bytes);

}  // namespace tavio
