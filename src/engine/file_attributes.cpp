#include "engine/transfer.h"

#include "platform/file_ops.h"

namespace tavio {
namespace {

template <typename Attempt>
bool TryMetadataWrite(Attempt attempt, const Sleeper& wait) {
    for (int i = 0; i < kMetadataTries; ++i) {
        if (attempt()) return true;
        wait(kMetadataRetryWait);
    }
    return false;
}

}  // namespace

bool ClearReadOnly(const std::string& path, Disk& disk, const Sleeper& wait) {
    return TryMetadataWrite([&] { return disk.AddOwnerWrite(path); }, wait);
}

void StampFileTime(const std::string& path, std::int64_t time, Disk& disk, const Sleeper& wait) {
    if (time == 0 || !PathExists(path)) return;
    TryMetadataWrite([&] { return disk.SetModificationTime(path, time); }, wait);
}

}  // namespace tavio
