#pragma once

#include <string>

namespace tavio {

// The file system label of the removable volume that holds `path` (as udev lists it in
// /dev/disk/by-label); empty when the path is on no removable volume or the volume has none.
std::string VolumeLabelOf(const std::string& path);

// A name of /dev/disk/by-label decoded: udev writes unsafe bytes as "\xHH".
std::string DecodeUdevLabel(const std::string& name);

}  // namespace tavio
