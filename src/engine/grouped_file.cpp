#include "engine/grouped_file.h"

#include "engine/dcim_list.h"

namespace tavio {

GroupedFile GroupedFileOf(const DcimFile& f, int index, bool delete_original) {
    GroupedFile file;
    file.index = index;
    file.source = f.src_dir + f.src_name;
    file.source_dir = f.src_dir;
    file.size = static_cast<std::uint64_t>(f.size);
    file.shot_time = f.shot_time;
    file.delete_original = delete_original;
    file.shot = f.shot;
    file.deletion_phase = f.kind == kKindSidecar   ? 0
                          : f.kind == kKindVideo   ? 1
                          : f.kind == kKindPicture ? 2
                                                   : 3;
    return file;
}

ImportRecord RecordOf(const GroupedFile& f, const std::string& volume_label, std::int64_t now) {
    ImportRecord r;
    r.hash = f.source_hash.value_or(ContentHash{});
    r.size = f.size;
    r.shot_time = f.shot_time;
    r.source = f.source;
    r.volume_label = volume_label;
    r.imported_at = now;
    for (const GroupedCopy& c : f.copies)
        r.targets.push_back({c.path, c.expected.value_or(ContentHash{})});
    return r;
}

}  // namespace tavio
