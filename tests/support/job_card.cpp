#include "support/job_card.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace tavio::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("tavio-job-" + std::to_string(random()));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
    }
}

TempFolder::~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string TempFolder::Folder(const std::string& below) const {
    std::string text = (below.empty() ? m_path : m_path / below).string();
    if (text.back() != '/') text += '/';
    return text;
}

bool MakeSampleCard(const fs::path& folder, int photos, int videos) {
#ifdef TAVIO_SAMPLE_CARD
    const std::string tool = TAVIO_SAMPLE_CARD;
#else
    const std::string tool;
#endif
    if (!fs::exists(tool)) return false;
    const std::string command = "'" + tool + "' '" + folder.string() + "' --photos " +
                                std::to_string(photos) + " --videos " + std::to_string(videos) +
                                " --width 256 --height 192 > /dev/null";
    return std::system(command.c_str()) == 0;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace tavio::testing
