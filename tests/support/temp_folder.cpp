/*
 * Makes a private folder for one test, hands out paths inside it as text, and deletes the whole
 * tree when the object goes out of scope.
 */
#include "support/temp_folder.h"

#include <stdexcept>

#include "platform/temp_folder.h"

namespace tavio::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    const auto made = MakeTemporaryFolder("tavio-test-");
    if (!made) throw std::runtime_error("cannot make a temporary folder");
    m_path = *made;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Tests make read-only folders and files; they must not keep anything from going.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    // Each folder gets its owner rights back before increment() opens it; one without read rights
    // would otherwise end the walk with an error.
    for (auto it = fs::recursive_directory_iterator(m_path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Links are left out because permissions() follows them and would change a folder outside
        // the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(m_path, ec);
}

// An absolute argument replaces the folder instead of being appended, as with any std::filesystem
// path.
std::string TempFolder::operator/(const std::string& relative) const {
    return (m_path / relative).string();
}

std::string TempFolder::Folder(const std::string& below) const {
    std::string text = (below.empty() ? m_path : m_path / below).string();
    // "a" becomes ".../a/", while "a/" keeps its single slash.
    if (text.back() != '/') text += '/';
    return text;
}

}  // namespace tavio::test
