#include "engine/lasting_copies.h"

#include <filesystem>

#include "platform/error_text.h"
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

std::string LastingCopies::WhyNotLasting(const std::vector<std::string>& copies) {
    for (const std::string& copy : copies) {
        const FileSystemPersistence p = Ask(std::filesystem::path(copy).parent_path().string());
        if (!p.known)
            return "the file system of the copy " + copy + " could not be checked (" +
                   SystemErrorText(p.error) + ")";
        if (!p.survives_restart)
            return "the copy " + copy + " is on " + p.type +
                   ", a file system held in memory that does not survive a restart";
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
