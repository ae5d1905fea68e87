/*
 * Probes the lettered removable volumes for readability and a DCIM folder. Enumerate stores the
 * results of one scan, and a stored entry stays as it was until the next Enumerate. The free
 * functions scan again on every call instead.
 */
#include "sources/zuv_drive.h"

#include "platform/drive_letters.h"
#include "platform/removable_volumes.h"

namespace tavio {

namespace {

bool MountPointHasDcim(const std::string& mount_point) {
    return IsDirectory(mount_point + "/DCIM/");
}

// The result points into volumes, so callers keep the scan in a local while they use it.
const LetteredVolume* FindLetter(const std::vector<LetteredVolume>& volumes, char letter) {
    for (const auto& v : volumes)
        if (v.letter == letter) return &v;
    return nullptr;
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool CZuvDrive::Enumerate() {
    m_drives.clear();
    for (const auto& v : ScanLetteredVolumes()) {
        DriveEntry e;
        e.letter = v.letter;
        e.drive_type = kDriveTypeRemovable;
        e.mount_point = v.volume.mount_point;
        e.accessible = CanReadDirectory(e.mount_point);
        // A mount point that cannot be read is not probed for DCIM at all.
        e.has_dcim = e.accessible && MountPointHasDcim(e.mount_point);
        m_drives.push_back(std::move(e));
    }
    return true;
}

bool HasDcimFolder(char letter) {
    const auto volumes = ScanLetteredVolumes();
    const auto* v = FindLetter(volumes, Upper(letter));
    return v && MountPointHasDcim(v->volume.mount_point);
}

bool IsVolumeAccessible(char letter) {
    const auto volumes = ScanLetteredVolumes();
    const auto* v = FindLetter(volumes, Upper(letter));
    return v && CanReadDirectory(v->volume.mount_point);
}

char DriveLetterOf(const std::string& path) {
    return LetterOfPath(path, ScanLetteredVolumes());
}

}  // namespace tavio
