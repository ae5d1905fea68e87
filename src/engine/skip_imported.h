#pragma once

#include <optional>
#include <string>

namespace tavio {

struct CopyPhase;
struct DcimFile;

// With m_SKIP_IMPORTED: whether the import history knows the content of record `index`'s
// source file, whatever became of its earlier copy since. The history is asked by size first;
// only a file whose size it knows is read to hash it, so a card of new photos costs nothing.
// A known file answers its earlier first target; with deletion on, its original is queued to
// go once that import's copies are found whole where they were put.
std::optional<std::string> FindEarlierImport(CopyPhase& p, const DcimFile& f, int index);

}  // namespace tavio
