#include "app/job_start_check.h"

#include <optional>
#include <string_view>
#include <vector>

#include "app/path_text_rules.h"
#include "app/settings.h"
#include "naming/lists.h"
#include "naming/pattern.h"
#include "resources/format_text.h"
#include "resources/own_texts.h"
#include "resources/resource_library.h"

namespace tavio {
namespace {

// Whether a folder pattern names an absolute path once expanded: %p gives the pictures folder.
bool IsAbsolutePattern(std::string_view pattern) {
    std::string expanded;
    ExpandPattern(expanded, 0, pattern, 0, "", "DCIM", "Maker", "Model", "JPG", 0);
    return !expanded.empty() && expanded.front() == '/';
}

std::vector<std::string> Items(const std::string& list, bool is_list) {
    return is_list ? SplitList(list, ',') : std::vector<std::string>{list};
}

// The first item of a folder list that is not absolute, as `typed` has it at that place (the
// cleaning keeps every item's place). An empty output folder would be the current one; an empty
// source folder names no source.
std::optional<std::string> FirstRelative(const std::string& list, const std::string& typed,
                                         bool is_list, bool output) {
    const std::vector<std::string> items = Items(list, is_list);
    const std::vector<std::string> as_typed = Items(typed, is_list);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (Trim(item).empty() ? output : !IsAbsolutePattern(item))
            return i < as_typed.size() ? std::string(Trim(as_typed[i])) : item;
    }
    if (items.empty() && output) return std::string();
    return std::nullopt;
}

// A refusal: text `id` with the text `what` that names the setting and the start of its value.
std::string Refusal(int id, int what, const std::string& value) {
    return FormatText(ResourceString(id), {ResourceString(what), TextHead(value)});
}

}  // namespace

std::string JobStartProblem(const JobSettings& s, bool manual_sources, const JobSettings* typed) {
    const JobSettings& t = typed ? *typed : s;
    struct Folder {
        int what;  // the text that names it
        const std::string& text;
        const std::string& typed;
        bool used;
        bool is_list;
        bool output;
    };
    const Folder folders[] = {
        {kTextSourceFolders, s.indir, t.indir, manual_sources && s.b_manual_detect != 0, true,
         false},
        {kTextOutputFolders, s.outdir, t.outdir, true, true, true},
        {kTextVideoFolders, s.video_dir, t.video_dir, s.b_video_dir != 0, true, true},
        {kTextThumbnailFolder, s.thumbdir, t.thumbdir, s.b_thumb != 0, false, true},
    };
    for (const Folder& f : folders) {
        if (!f.used) continue;
        if (const auto relative = FirstRelative(f.text, f.typed, f.is_list, f.output))
            return Refusal(kTextNotAbsolute, f.what, *relative);
        // A part "." or ".." would put copies beside or above the folder named, wherever the
        // text comes from (the command line refuses it as an option).
        if (f.is_list ? FolderListHasDotPart(f.text) : HasDotPart(f.text))
            return Refusal(kTextDotPartInFolder, f.what, f.typed);
    }
    struct Pattern {
        int what;
        const std::string& text;
        bool used;
    };
    const Pattern patterns[] = {
        {kTextOutputFileName, s.naming, true},
        {kTextThumbnailFileName, s.thumbnaming, s.b_thumb != 0},
    };
    for (const Pattern& p : patterns)
        if (p.used && HasDotPart(p.text)) return Refusal(kTextDotPartInNaming, p.what, p.text);
    // It goes between a name and its number: a "/" would make the number a file of a folder
    // named after the photo, or climb out of the output folder.
    if (s.m_serialChar.find('/') != std::string::npos)
        return FormatText(ResourceString(kTextSlashInSerialText), {TextHead(s.m_serialChar)});
    return {};
}

}  // namespace tavio
