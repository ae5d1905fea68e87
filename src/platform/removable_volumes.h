#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavio {

// A mounted file system on a removable block device: a USB reader or stick, a camera in
// mass-storage mode, or an SD card in a built-in reader.
struct RemovableVolume {
    int mount_id = 0;
    unsigned major = 0;
    unsigned minor = 0;
    std::string mount_point;  // no trailing "/" (except for "/" itself)
    std::string fs_type;
    std::string source;       // device as mounted, e.g. /dev/sdb1
    std::string kernel_name;  // e.g. sdb1 or mmcblk0p1
    std::string disk_name;    // the whole disk, e.g. sdb or mmcblk0
};

// Whether the block device major:minor is removable as far as the sysfs under SystemRoot()
// tells; fills the kernel names when it is. Fixed disks, USB hard disks, eMMC and optical drives
// are not.
bool IsRemovableBlockDevice(unsigned major, unsigned minor, std::string* kernel_name,
                            std::string* disk_name);

// The removable volumes mounted now, in mount order; a device mounted more than once (bind
// mounts) is listed once, at its first mount that shows the file system's root.
std::vector<RemovableVolume> ListRemovableVolumes();

// Whether a volume with this mount ID is still in the mount table.
bool IsMountIdPresent(int mount_id);

// Directory probes used by detection.
bool CanReadDirectory(const std::string& path);
bool IsDirectory(const std::string& path);

// Total size in bytes of the file system holding path; false when it cannot be asked.
bool FileSystemTotalBytes(const std::string& path, std::uint64_t& bytes);

}  // namespace tavio
