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
    return file;
}

}  // namespace tavio
