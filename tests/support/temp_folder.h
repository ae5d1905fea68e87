#pragma once

#include <filesystem>
#include <string>

namespace tavio::test {

// A fresh private folder under the system's temporary folder, removed with everything in it
// (read-only entries included) at the end of the scope. Throws when no folder can be made,
// which fails the test that asked for it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without trailing "/".
    const std::filesystem::path& path() const { return m_path; }
    // The path of an entry below the folder, as text.
    std::string operator/(const std::string& relative) const;
    // A folder text as Tavio takes it: the folder (or one below it) followed by "/".
    std::string Folder(const std::string& below = "") const;

private:
    std::filesystem::path m_path;
};

}  // namespace tavio::test
