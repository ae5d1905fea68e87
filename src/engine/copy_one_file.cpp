#include "engine/transfer.h"

#include "platform/file_copy.h"
#include "platform/file_ops.h"

namespace tavio {

bool CopyOneFile(const std::string& source, const std::string& target) {
    if (PathsNameSameFile(source, target)) return false;
    if (!CopyFileReplacing(source, target).ok) return false;
    return ClearReadOnly(target);
}

}  // namespace tavio
