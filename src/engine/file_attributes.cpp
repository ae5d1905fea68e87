#include "engine/transfer.h"

#include "platform/file_ops.h"
#include "platform/sleep.h"

namespace tavio {
namespace {

template <typename Attempt>
bool TryMetadataWrite(Attempt attempt) {
    for (int i = 0; i < kMetadataTries; ++i) {
        if (attempt()) return true;
        SleepFor(kMetadataRetryWait);
    }
    return false;
}

}  // namespace

bool ClearReadOnly(const std::string& path) {
    return TryMetadataWrite([&] { return AddOwnerWrite(path); });
}

void StampFileTime(const std::string& path, std::int64_t time) {
    if (time == 0 || !PathExists(path)) return;
    TryMetadataWrite([&] { return SetModificationTime(path, time); });
}

}  // namespace tavio
