#include "app/path_text_rules.h"

#include "naming/lists.h"

namespace tavio {

bool HasDotPart(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        if (part == "." || part == "..") return true;
        start = end + 1;
    }
    return false;
}

bool FolderListHasDotPart(std::string_view list) {
    for (const std::string& item : SplitList(list, ','))
        if (HasDotPart(item)) return true;
    return false;
}

std::string TextHead(std::string_view text) {
    constexpr std::size_t kHead = 64;
    if (text.size() <= kHead) return std::string(text);
    std::size_t cut = kHead;
    // Not inside a UTF-8 character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace tavio
