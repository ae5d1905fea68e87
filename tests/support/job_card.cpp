#include "support/job_card.h"

#include <cstdlib>

namespace tavio::test {

namespace fs = std::filesystem;

std::string SampleCardTool() {
#ifdef TAVIO_SAMPLE_CARD
    return fs::exists(TAVIO_SAMPLE_CARD) ? TAVIO_SAMPLE_CARD : "";
#else
    return {};
#endif
}

bool MakeSampleCard(const fs::path& folder, int photos, int videos) {
    const std::string tool = SampleCardTool();
    if (tool.empty()) return false;
    const std::string command = "'" + tool + "' '" + folder.string() + "' --photos " +
                                std::to_string(photos) + " --videos " + std::to_string(videos) +
                                " --width 256 --height 192 > /dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace tavio::test
