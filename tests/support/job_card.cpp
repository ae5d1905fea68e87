#include "support/job_card.h"

#include <cstdlib>

namespace tavio::test {

namespace fs = std::filesystem;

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

}  // namespace tavio::test
