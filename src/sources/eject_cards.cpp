#include "sources/eject_cards.h"

#include <cstdint>
#include <vector>

#include "naming/lists.h"
#include "platform/drive_letters.h"
#include "platform/volume_eject.h"
#include "resources/format_text.h"
#include "resources/resource_library.h"

namespace tavio {

namespace {

const LetteredVolume* FindLetter(const std::vector<LetteredVolume>& volumes, char letter) {
    for (const auto& v : volumes)
        if (v.letter == letter) return &v;
    return nullptr;
}

}  // namespace

std::string FormatEjectFailure(char letter) {
    const std::int64_t code = static_cast<unsigned char>(letter);
    return FormatText(ResourceString(108), {code, code});
}

int EjectCards(const std::string& list, EjectMessages& messages) {
    // Letters are taken from one scan made before anything is ejected, so a second item on a
    // drive ejected a moment before still finds that drive.
    const auto volumes = ScanLetteredVolumes();
    int succeeded = 0;
    int failed = 0;
    for (const auto& item : SplitList(Trim(list), ',')) {
        if (item.empty()) continue;
        const char letter = LetterOfPath(item, volumes);
        const LetteredVolume* v = FindLetter(volumes, letter);
        if (!v) continue;  // not on a removable drive: passed over without a word
        if (EjectRemovableVolume(v->volume).unmounted) {
            ++succeeded;
        } else {
            ++failed;
            messages.ShowEjectWarning(FormatEjectFailure(letter));
        }
    }
    if (succeeded == 0 && failed == 0) return -1;
    return failed;
}

bool EjectVolume(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const auto volumes = ScanLetteredVolumes();
    const LetteredVolume* v = FindLetter(volumes, letter);
    return v && EjectRemovableVolume(v->volume).unmounted;
}

}  // namespace tavio
