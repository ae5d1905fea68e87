#include "sources/eject_cards.h"

#include <cstdio>
#include <vector>

#include "naming/lists.h"
#include "platform/drive_letters.h"
#include "platform/volume_eject.h"

namespace tavio {

namespace {

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

const LetteredVolume* FindLetter(const std::vector<LetteredVolume>& volumes, char letter) {
    for (const auto& v : volumes)
        if (v.letter == letter) return &v;
    return nullptr;
}

}  // namespace

std::string FormatEjectFailure(char letter) {
    const std::string format = kEjectFailedText;
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'c') {
            out.push_back(letter);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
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
