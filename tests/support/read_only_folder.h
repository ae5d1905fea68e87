#pragma once

#include <filesystem>

namespace tavio::test {

// Makes an existing folder unwritable for this process until the end of the scope: its
// permission bits for a user, and also its immutable attribute for root, whom permission bits
// do not stop. Held() tells whether a probe file could no longer be made there.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Held() const { return m_held; }

private:
    std::filesystem::path m_folder;
    std::filesystem::perms m_perms{};
    bool m_immutable = false;
    bool m_held = false;
};

}  // namespace tavio::test
