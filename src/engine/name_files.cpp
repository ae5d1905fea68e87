#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/dcim_list.h"
#include "naming/lists.h"
#include "naming/name_text.h"
#include "naming/pattern.h"
#include "naming/shooting_info.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

// The name that a folder pattern's %o stands for: the source folder's own name
// ("100CANON" for ".../DCIM/100CANON/"), not its whole path.
std::string_view FolderOwnName(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    const std::size_t slash = folder.rfind('/');
    return slash == std::string_view::npos ? folder : folder.substr(slash + 1);
}

std::vector<std::string> FirstPatterns(const std::string& list) {
    std::vector<std::string> patterns = SplitList(list, ',');
    if (patterns.size() > static_cast<std::size_t>(kMaxOutputFolders)) {
        patterns.resize(kMaxOutputFolders);
    }
    return patterns;
}

}  // namespace

void CDcimList::NameFiles(const std::string& naming, const std::string& thumbnaming,
                          const std::string& outdir, const std::string& thumbdir,
                          const std::string& video_dir, const NameProgress& progress, int case_mode,
                          std::int32_t counter) {
    const std::vector<std::string> image_patterns = FirstPatterns(outdir);
    const std::vector<std::string> video_patterns = FirstPatterns(video_dir);
    m_outCount = static_cast<std::int32_t>(image_patterns.size());
    m_videoOutCount = static_cast<std::int32_t>(video_patterns.size());

    const std::int64_t run_time = CurrentTime();
    const std::string thumb_ext = ConvertExtensionCase("JPG", case_mode);
    const int n = GetCount();
    for (int c = 0; c < n; ++c) {
        DcimFile& file = m_files[static_cast<std::size_t>(c)];
        const std::string source = file.src_dir + file.src_name;
        if (progress) {
            char head[64];
            std::snprintf(head, sizeof head, "%d/%d (%1.0lf%%) ", c, n,
                          static_cast<double>(c) * 100.0 / n);
            progress(head + source, c, n);
        }
        if (Cancelled()) return;

        const ShootingInfo info = ReadShootingInfo(source);
        if (info.read) {
            // Without a usable date the file's time stamp is a better guess than 1970; the
            // camera's other facts still hold, so the picture is still turned upright.
            file.shot_time = info.hasTime ? info.time.instant : file.file_time;
            file.shot_clock.reset();
            if (info.hasTime) file.shot_clock = info.time.clock;
            file.orientation = info.orientation;
            file.maker = info.maker;
            file.model = info.model;
            StripUnsafeChars(file.maker);
            StripUnsafeChars(file.model);
            SanitizeCardText(file.maker);
            SanitizeCardText(file.model);
        } else {
            file.shot_time = file.file_time;
            file.shot_clock.reset();
            file.orientation = 0;
            file.maker = "_Maker";
            file.model = "_Model";
        }

        // Names show the shooting time's fields as the camera wrote them.
        const auto expand = [&](std::string& out, const std::string& pattern,
                                std::string_view suffix, std::string_view original,
                                std::string_view extension) {
            if (file.shot_clock) {
                ExpandPattern(out, *file.shot_clock, pattern, run_time, suffix, original,
                              file.maker, file.model, extension, counter);
            } else {
                ExpandPattern(out, file.shot_time, pattern, run_time, suffix, original, file.maker,
                              file.model, extension, counter);
            }
        };
        const std::size_t dot = file.src_name.rfind('.');
        std::string base = file.src_name.substr(0, dot);
        SanitizeCardText(base);
        const std::string ext = ConvertExtensionCase(GetExtension(file.src_name), case_mode);
        expand(file.dst_name, naming, ext, base, ext);
        expand(file.thumb_name, thumbnaming, thumb_ext, base, thumb_ext);

        std::string folder_name(FolderOwnName(file.src_dir));
        SanitizeCardText(folder_name);
        const auto& patterns = file.kind == kKindVideo ? video_patterns : image_patterns;
        for (std::size_t i = 0; i < file.dst_dirs.size(); ++i) {
            if (i < patterns.size()) {
                expand(file.dst_dirs[i], patterns[i], "", folder_name, ext);
            } else {
                file.dst_dirs[i].clear();
            }
        }
        file.dst_dir = file.dst_dirs[0];
        expand(file.thumb_dir, thumbdir, "", folder_name, ext);
    }

    std::stable_sort(m_files.begin(), m_files.end(), [](const DcimFile& a, const DcimFile& b) {
        if (a.shot_time != b.shot_time) return a.shot_time < b.shot_time;
        return SourceNameLess(a.src_name, b.src_name);
    });
}

}  // namespace tavio
