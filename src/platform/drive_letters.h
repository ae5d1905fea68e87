#pragma once

#include <string>
#include <vector>

#include "platform/removable_volumes.h"

namespace tavio {

// A removable volume with the drive letter it is known by (D..Z).
struct LetteredVolume {
    char letter = 0;
    RemovableVolume volume;
};

// Keeps drive letters stable: a volume takes the lowest free letter D..Z when it first appears
// and keeps it while it stays mounted, so signs and lamps do not jump when another volume
// leaves. Volumes beyond Z get no letter.
class DriveLetterRegistry {
public:
    // Forgets volumes that are gone, letters new ones; the answer is in letter order.
    std::vector<LetteredVolume> Update(const std::vector<RemovableVolume>& present);
    void Clear() { m_assigned.clear(); }

private:
    struct Assigned {
        int mount_id;
        unsigned major;
        unsigned minor;
        std::string mount_point;
        char letter;
    };
    std::vector<Assigned> m_assigned;
};

// Scans the system and updates the process-wide registry.
std::vector<LetteredVolume> ScanLetteredVolumes();

// Forgets every letter of the process-wide registry (tests, changed system root).
void ResetDriveLetters();

// The letter of an absolute path: the letter of the removable volume whose mount point holds
// it, 'C' for any other absolute path, 0 for a relative or empty path.
char LetterOfPath(const std::string& path, const std::vector<LetteredVolume>& volumes);

}  // namespace tavio
