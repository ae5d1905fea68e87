#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/reason.h"
#include "platform/file_system_persistence.h"

namespace tavio {

// Whether copies are on file systems that outlive a restart, asked once per file system: an
// original is deleted only when its copies would survive a power cut.
class LastingCopies {
public:
    // Empty when every copy is on such a file system; else why not, naming the first that is not.
    Reason WhyNotLasting(const std::vector<std::string>& copies);
    // Whether any of the copies is on a file system known to survive a restart (or one that
    // could not be asked, as before this was asked at all).
    bool AnyLasting(const std::vector<std::string>& copies);

private:
    FileSystemPersistence Ask(const std::string& folder);

    std::map<std::string, std::uint64_t> m_devices;  // of the folders seen
    std::map<std::uint64_t, FileSystemPersistence> m_answers;
};

}  // namespace tavio
