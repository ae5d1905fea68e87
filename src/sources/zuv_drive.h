#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavio {

// Drive type of every entry made here (the removable kind).
inline constexpr std::uint32_t kDriveTypeRemovable = 2;

// One removable drive.
struct DriveEntry {
    char letter = 0;          // 'D'..'Z'
    bool accessible = false;  // the mount point can be read
    bool has_dcim = false;    // the root holds a DCIM folder; false when not accessible
    std::uint32_t drive_type = 0;
    std::string mount_point;  // where the volume is mounted, without a trailing "/"
};

// The removable drives found by the last enumeration, in letter order.
class CZuvDrive {
public:
    virtual ~CZuvDrive() = default;

    // Always true: a drive that cannot be probed is listed as not accessible.
    bool Enumerate();
    int GetCount() const { return static_cast<int>(m_drives.size()); }
    // The drive at index (0..count-1).
    const DriveEntry& GetAt(int index) const { return m_drives.at(static_cast<size_t>(index)); }

private:
    std::vector<DriveEntry> m_drives;
};

// The letter's volume holds a DCIM directory at its root (a file of that name does not count).
bool HasDcimFolder(char letter);
// The letter names a mounted removable volume whose mount point can be read.
bool IsVolumeAccessible(char letter);

// Drive letter of a path: the letter of the removable volume holding it, 'C' for any other
// absolute path, 0 for a relative or empty one.
char DriveLetterOf(const std::string& path);

}  // namespace tavio
