#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>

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

// What a shot's files agree on: when it was taken and by which camera.
struct ShotFacts {
    std::int64_t shot_time = 0;
    std::optional<LocalTime> shot_clock;
    std::string maker = "_Maker";
    std::string model = "_Model";
};

// Members of a shot in the order that chooses its time: the JPEG, other pictures, videos,
// then sidecars; each kind by name.
int MemberRank(int kind) {
    switch (kind) {
        case kKindJpeg:
            return 0;
        case kKindPicture:
            return 1;
        case kKindVideo:
            return 2;
        default:
            return 3;
    }
}

// A sidecar whose EXIF may date its shot: a video's THM is a small JPEG.
bool IsDatedSidecar(const DcimFile& f) {
    return f.kind == kKindSidecar && FormatOfName(f.src_name) == MediaFormat::kJpeg;
}

// The shot's time: the JPEG's EXIF, else a RAW's or HEIC's, else a video's container date,
// else a THM's EXIF, else the lead file's time stamp. A video whose movie header a camera
// filled with its own wall clock is read as that clock where its THM's EXIF shows it. The
// camera is the dated file's, else that of the first file that names one.
ShotFacts FactsOfShot(const std::vector<const DcimFile*>& members,
                      const std::vector<const ShootingInfo*>& infos) {
    ShotFacts facts;
    const ShootingInfo* dated = nullptr;
    std::optional<ShotTime> time;
    for (std::size_t k = 0; k < members.size() && !dated; ++k) {
        if (infos[k]->read && infos[k]->hasTime) {
            dated = infos[k];
            time = infos[k]->time;
        }
    }
    if (dated && dated->video.source == VideoTimeSource::kMovieHeader) {
        for (std::size_t k = 0; k < members.size(); ++k) {
            if (!IsDatedSidecar(*members[k]) || !infos[k]->hasTime) continue;
            if (const auto local =
                    HeaderAsTwinClock(dated->video, dated->facts, infos[k]->time.clock)) {
                time = *local;
                break;
            }
        }
    }
    const auto names_camera = [](const ShootingInfo* info) {
        return info && info->read && (info->maker != "_Maker" || info->model != "_Model");
    };
    const ShootingInfo* camera = names_camera(dated) ? dated : nullptr;
    for (std::size_t k = 0; k < members.size() && !camera; ++k)
        if (names_camera(infos[k])) camera = infos[k];
    if (time) {
        facts.shot_time = time->instant;
        facts.shot_clock = time->clock;
    } else {
        facts.shot_time = members.front()->file_time;
    }
    if (camera) {
        facts.maker = camera->maker;
        facts.model = camera->model;
        StripUnsafeChars(facts.maker);
        StripUnsafeChars(facts.model);
        SanitizeCardText(facts.maker);
        SanitizeCardText(facts.model);
    }
    return facts;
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

    // The members of each shot, in rank order; a file outside any shot is a shot alone.
    std::vector<std::vector<std::size_t>> shots;
    std::vector<std::size_t> shot_of_file(m_files.size());
    std::unordered_map<int, std::size_t> shot_of_id;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const int id = m_files[i].shot;
        if (id < 0) {
            shot_of_file[i] = shots.size();
            shots.push_back({i});
            continue;
        }
        auto [at, added] = shot_of_id.try_emplace(id, shots.size());
        if (added) shots.emplace_back();
        shots[at->second].push_back(i);
        shot_of_file[i] = at->second;
    }
    shot_of_id.clear();
    const auto rank_less = [&](std::size_t a, std::size_t b) {
        const int ra = MemberRank(m_files[a].kind), rb = MemberRank(m_files[b].kind);
        if (ra != rb) return ra < rb;
        return SourceNameLess(m_files[a].src_name, m_files[b].src_name);
    };
    for (auto& members : shots)
        std::stable_sort(members.begin(), members.end(), rank_less);

    // Each file's own shooting information (sidecars other than THM files carry none), kept
    // only until its shot's last member is read: then the shot's facts go to its members. A
    // shot's files lie in one folder, so few wait at any time however large the card.
    std::vector<std::size_t> unread(shots.size());
    for (std::size_t s = 0; s < shots.size(); ++s)
        unread[s] = shots[s].size();
    std::vector<bool> settled(shots.size(), false);
    std::unordered_map<std::size_t, ShootingInfo> waiting;
    int read = n;  // files read before a cancel
    for (int c = 0; c < n; ++c) {
        DcimFile& file = m_files[static_cast<std::size_t>(c)];
        const std::string source = file.src_dir + file.src_name;
        if (progress) {
            char head[64];
            std::snprintf(head, sizeof head, "%d/%d (%1.0lf%%) ", c, n,
                          static_cast<double>(c) * 100.0 / n);
            progress(head + source, c, n);
        }
        if (Cancelled()) {
            read = c;
            break;
        }
        ShootingInfo& info = waiting[static_cast<std::size_t>(c)];
        if (file.kind != kKindSidecar || IsDatedSidecar(file)) info = ReadShootingInfo(source);
        // A file's own orientation: only a JPEG copy is ever turned by it.
        file.orientation = info.read ? info.orientation : 0;
        const std::size_t s = shot_of_file[static_cast<std::size_t>(c)];
        if (--unread[s] != 0) continue;
        std::vector<const DcimFile*> files;
        std::vector<const ShootingInfo*> member_infos;
        for (const std::size_t i : shots[s]) {
            files.push_back(&m_files[i]);
            member_infos.push_back(&waiting.at(i));
        }
        const ShotFacts facts = FactsOfShot(files, member_infos);
        for (const std::size_t i : shots[s]) {
            DcimFile& member = m_files[i];
            member.shot_time = facts.shot_time;
            member.shot_clock = facts.shot_clock;
            member.maker = facts.maker;
            member.model = facts.model;
            waiting.erase(i);
        }
        settled[s] = true;
    }
    waiting.clear();

    struct Order {
        std::size_t file;
        std::size_t lead;  // the shot's first member, whose name orders shots of one time
        std::size_t shot;
        std::size_t member;
    };
    std::vector<Order> order;
    order.reserve(m_files.size());
    for (std::size_t s = 0; s < shots.size(); ++s) {
        const std::vector<std::size_t>& members = shots[s];
        // After a cancel, only shots read whole are named.
        if (!settled[s]) continue;
        const DcimFile& lead = m_files[members.front()];
        // One original name for every member, so that %o agrees across the shot.
        std::string base = lead.src_name.substr(0, lead.src_name.rfind('.'));
        SanitizeCardText(base);

        for (std::size_t k = 0; k < members.size(); ++k) {
            DcimFile& file = m_files[members[k]];
            order.push_back({members[k], members.front(), s, k});

            // Names show the shooting time's fields as the camera wrote them.
            const auto expand = [&](std::string& out, const std::string& pattern,
                                    std::string_view suffix, std::string_view original,
                                    std::string_view extension) {
                if (file.shot_clock) {
                    ExpandPattern(out, *file.shot_clock, pattern, run_time, suffix, original,
                                  file.maker, file.model, extension, counter);
                } else {
                    ExpandPattern(out, file.shot_time, pattern, run_time, suffix, original,
                                  file.maker, file.model, extension, counter);
                }
            };
            const std::string ext = ConvertExtensionCase(GetExtension(file.src_name), case_mode);
            // IMG_0001.CR2.xmp keeps the extension of the file it is named after.
            const std::string suffix =
                file.inner_ext.empty()
                    ? ext
                    : ConvertExtensionCase(file.inner_ext, case_mode) + "." + ext;
            expand(file.dst_name, naming, suffix, base, ext);
            expand(file.thumb_name, thumbnaming, thumb_ext, base, thumb_ext);

            std::string folder_name(FolderOwnName(file.src_dir));
            SanitizeCardText(folder_name);
            const auto& patterns = UsesVideoFolders(file) ? video_patterns : image_patterns;
            file.dst_dirs.assign(std::max<std::size_t>(1, patterns.size()), std::string());
            file.dst_dirs.shrink_to_fit();
            file.dst_dir.clear();
            if (!patterns.empty()) expand(file.dst_dir, patterns[0], "", folder_name, ext);
            if (patterns.size() > 1) file.dst_dirs[0] = file.dst_dir;
            for (std::size_t i = 1; i < patterns.size(); ++i)
                expand(file.dst_dirs[i], patterns[i], "", folder_name, ext);
            expand(file.thumb_dir, thumbdir, "", folder_name, ext);
        }
    }

    if (read < n) return;  // cancelled: the list stays unsorted

    // By shooting time, then by source name (a shot's by its lead's); a shot's files stay
    // together, in rank order.
    std::stable_sort(order.begin(), order.end(), [&](const Order& a, const Order& b) {
        const DcimFile& fa = m_files[a.file];
        const DcimFile& fb = m_files[b.file];
        if (fa.shot_time != fb.shot_time) return fa.shot_time < fb.shot_time;
        const std::string& la = m_files[a.lead].src_name;
        const std::string& lb = m_files[b.lead].src_name;
        if (la != lb) return SourceNameLess(la, lb);
        if (a.shot != b.shot) return a.shot < b.shot;
        return a.member < b.member;
    });
    // Put in that order in place: a second list would double the job's largest memory.
    std::vector<std::size_t> place(m_files.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        place[order[k].file] = k;
    for (std::size_t i = 0; i < place.size(); ++i) {
        while (place[i] != i) {
            const std::size_t to = place[i];
            std::swap(m_files[i], m_files[to]);
            std::swap(place[i], place[to]);
        }
    }
}

}  // namespace tavio
