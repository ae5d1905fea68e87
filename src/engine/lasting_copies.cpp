#include "engine/lasting_copies.h"

#include <filesystem>

#include "platform/file_status.h"

namespace tavio {

FileSystemPersistence LastingCopies::Ask(const std::string& folder) {
    auto device = m_devices.find(folder);
    if (device == m_devices.end()) {
        const FileStatus st = ReadFileStatus(folder);
        if (!st.exists) {
            FileSystemPersistence unknown;
            unknown.error = st.error;
            return unknown;
        }
        device = m_devices.emplace(folder, st.device).first;
    }
    auto answer = m_answers.find(device->second);
    if (answer == m_answers.end())
        answer = m_answers.emplace(device->second, PersistenceOf(folder)).first;
    return answer->second;
}

Reason LastingCopies::WhyNotLasting(const std::vector<std::string>& copies) {
    for (const std::string& copy : copies) {
        const FileSystemPersistence p = Ask(std::filesystem::path(copy).parent_path().string());
        if (!p.known)
            return Reason::Own(kTextFileSystemUnknown,
                               {Reason::Given(copy), Reason::SystemError(p.error)});
        if (!p.survives_restart)
            return Reason::Own(kTextFileSystemInMemory,
                               {Reason::Given(copy), Reason::Given(p.type)});
    }
    return {};
}

bool LastingCopies::AnyLasting(const std::vector<std::string>& copies) {
    for (const std::string& copy : copies) {
        const FileSystemPersistence p = Ask(std::filesystem::path(copy).parent_path().string());
        if (!p.known || p.survives_restart) return true;
    }
    return false;
}

}  // namespace tavio
