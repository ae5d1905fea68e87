#include "engine/skip_imported.h"

#include "app/settings.h"
#include "engine/job_step.h"

namespace tavio {

std::optional<std::string> FindEarlierImport(CopyPhase& p, const DcimFile& f, int index) {
    const auto size = static_cast<std::uint64_t>(f.size);
    if (!p.settings.m_SKIP_IMPORTED || !p.history.KnowsSize(size)) return std::nullopt;
    const std::string source = f.src_dir + f.src_name;
    ++p.outcome.lookup_hashes;
    // An unreadable file is not skipped: its copy fails and says why.
    const std::optional<ContentHash> hash = HashFile(source);
    if (!hash) return std::nullopt;
    const std::optional<ImportRecord> earlier = p.history.Find(p, *hash, size);
    if (!earlier || earlier->targets.empty()) return std::nullopt;

    if (p.settings.b_deleteok) {
        GroupedFile file;
        file.index = index;
        file.source = source;
        file.source_dir = f.src_dir;
        file.size = size;
        file.shot_time = f.shot_time;
        file.delete_original = true;
        file.copied_now = false;
        file.source_hash = hash;
        for (const ImportTarget& t : earlier->targets)
            file.copies.push_back({t.path, t.hash});
        p.group.Add(p, std::move(file), false);
    }
    return earlier->targets.front().path;
}

}  // namespace tavio
