#include "engine/name_lookup.h"

#include "engine/same_content.h"
#include "platform/file_ops.h"

namespace tavio {

bool DiskNames::Exists(const std::string& path) const {
    return PathExists(path);
}

bool DiskNames::SameContent(const std::string& source, const std::string& path) const {
    return IsSameContent(source, path);
}

}  // namespace tavio
