/*
 * Turns a drive index into a short capacity text by finding the volume's mount point and rounding
 * its total size in decimal units.
 */
#include "sources/drive_capacity.h"

#include "platform/drive_letters.h"
#include "platform/removable_volumes.h"

namespace tavio {

std::string FormatCapacityBytes(std::uint64_t bytes) {
    // Adding 0.5 before the cast rounds to the nearest unit: 949,500,000 bytes become 950 and so
    // "1G", while 32,010,000,000 become 32010 and then "32G".
    const auto mb = static_cast<long long>(static_cast<double>(bytes) / 1000.0 / 1000.0 + 0.5);
    if (mb < 950) return std::to_string(mb);
    return std::to_string(static_cast<long long>(static_cast<double>(mb) / 1000.0 + 0.5)) + "G";
}

void FormatDriveCapacity(int index, std::string& text) {
    text = "N/A";
    if (index < 0 || index >= 26) return;
    const char letter = static_cast<char>('A' + index);
    std::string path;
    if (letter == 'C') {
        path = "/";  // the root file system stands for drive C
    } else {
        for (const auto& v : ScanLetteredVolumes())
            if (v.letter == letter) path = v.volume.mount_point;
    }
    std::uint64_t bytes = 0;
    if (path.empty() || !FileSystemTotalBytes(path, bytes)) return;
    text = FormatCapacityBytes(bytes);
}

}  // namespace tavio
