#pragma once

#include <optional>
#include <string>

#include "engine/grouped_file.h"

namespace tavio {

class JobHistory;
class JobReport;
struct DcimFile;

// A file whose content an earlier job imported.
struct EarlierImport {
    std::string first_target;  // that import's first copy
    // The file as the deletion group takes it, its copies being that import's: with
    // `delete_original`, its original goes once they are found whole where they were put.
    GroupedFile original;
};

// With m_SKIP_IMPORTED: whether the import history knows the content of record `index`'s
// source file, whatever became of its earlier copy since. The history is asked by size first;
// only a file whose size it knows is read to hash it, so a card of new photos costs nothing.
// A copy of this very source that a stopped job recorded unverified counts too while it still
// holds what the source does; it is verified and recorded as a fresh copy would be.
std::optional<EarlierImport> FindEarlierImport(const DcimFile& f, int index, bool delete_original,
                                               JobHistory& history, JobReport& report);

}  // namespace tavio
