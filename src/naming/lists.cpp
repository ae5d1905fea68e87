#include "naming/lists.h"

#include "naming/name_text.h"

namespace tavio {

namespace {

// Steps shared by both normalisations; empty_result replaces a list of which nothing is kept.
void NormalizeExtensions(std::string& list, std::string_view empty_result) {
    std::string text;
    for (char c : list) {
        if (c != ' ') text += c;
    }
    std::string kept;
    for (const std::string& item : SplitList(text, ',')) {
        if (item.empty() || item.find_first_of("?*") != std::string::npos) continue;
        kept += Trim(item);
        kept += ',';
    }
    if (kept.empty()) {
        list = empty_result;
        return;
    }
    kept.pop_back();
    list = UpperAscii(kept);
}

}  // namespace

std::string_view Trim(std::string_view text) {
    const std::string_view white = " \t\r\n\v\f";
    const size_t start = text.find_first_not_of(white);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(white) - start + 1);
}

std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    size_t begin = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, begin)) {
        items.emplace_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    items.emplace_back(text.substr(begin));
    return items;
}

void NormalizeImageExtensions(std::string& list) {
    NormalizeExtensions(list, "JPG");
}

void NormalizeVideoExtensions(std::string& list) {
    NormalizeExtensions(list, "");
}

void NormalizeSidecarExtensions(std::string& list) {
    NormalizeExtensions(list, "");
}

bool HasListedExtension(std::string_view path, std::string_view list) {
    if (path.empty() || list.empty()) return false;
    const std::string upper = UpperAscii(path);
    const size_t dot = upper.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string_view extension = std::string_view(upper).substr(dot + 1);
    for (const std::string& item : SplitList(list, ',')) {
        if (item == extension) return true;
    }
    return false;
}

int ClassifyFile(std::string_view path, std::string_view picture_list,
                 std::string_view video_list) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return kKindNone;
    const std::string tail = UpperAscii(path.substr(dot));
    if (tail == ".JPG" || tail == ".JPEG") return kKindJpeg;
    if (HasListedExtension(path, picture_list)) return kKindPicture;
    if (HasListedExtension(path, video_list)) return kKindVideo;
    return kKindNone;
}

}  // namespace tavio
