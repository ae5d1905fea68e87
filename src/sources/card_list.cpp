/*
 * Builds the comma-joined list of card folders from a fresh drive enumeration, and decides whether
 * a newer list names a drive that the previous one did not. The decision rests on drive letters,
 * not on path text, so another folder on the same drive does not count as a new card. The caller
 * keeps the previous list and hands it back for the next test.
 */
#include "sources/card_list.h"

#include <algorithm>
#include <vector>

#include "naming/lists.h"
#include "platform/drive_letters.h"
#include "sources/zuv_drive.h"

namespace tavio {

namespace {

std::string ToUpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

void RefreshCardList(std::string& out, bool whole_card) {
    out.clear();
    CZuvDrive drives;
    drives.Enumerate();
    const int count = drives.GetCount();
    for (int i = 0; i < count; ++i) {
        const DriveEntry& e = drives.GetAt(i);
        if (!e.accessible || !e.has_dcim) continue;
        out += e.mount_point;
        out += whole_card ? "/" : "/DCIM/";
        // With three drives, accepted, rejected, accepted gives two items and one comma.
        if (i <= count - 2) out += ',';
    }
    // A card followed only by rejected drives must not leave a separator behind.
    while (!out.empty() && out.back() == ',')
        out.pop_back();
}

bool IsNewCardPresent(const std::string& list, std::string& lastcarddir) {
    // One scan serves every item: letters stay put between the refresh and this test.
    const auto volumes = ScanLetteredVolumes();
    return IsNewCardPresent(list, lastcarddir,
                            [&](const std::string& path) { return LetterOfPath(path, volumes); });
}

bool IsNewCardPresent(const std::string& list, std::string& lastcarddir,
                      const std::function<char(const std::string&)>& letter_of) {
    if (ToUpperAscii(list) == ToUpperAscii(lastcarddir)) return false;
    const auto old_items = SplitList(lastcarddir, ',');
    const auto new_items = SplitList(list, ',');
    // Stored only after old_items was split from the old value, and before the early return below,
    // so the same list does not report its card twice.
    lastcarddir = list;

    std::vector<char> old_letters;
    for (const auto& item : old_items)
        if (!item.empty()) old_letters.push_back(letter_of(item));
    for (const auto& item : new_items) {
        if (item.empty()) continue;
        const char letter = letter_of(item);
        if (std::find(old_letters.begin(), old_letters.end(), letter) == old_letters.end())
            return true;
    }
    return false;
}

}  // namespace tavio
