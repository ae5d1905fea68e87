#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavio {

// What a folder text or a naming pattern may hold, wherever it comes from.

// The longest path a file system takes; a longer folder text or pattern is a slip or an attack,
// and is refused where it is read.
inline constexpr std::size_t kMaxPathTextBytes = 4096;

// Whether a path or pattern has a part between "/" that is "." or ".." (a pattern so made
// would write beside or above the folder it names).
bool HasDotPart(std::string_view text);

// Whether every item of a comma-separated folder list is free of such parts.
bool FolderListHasDotPart(std::string_view list);

// The start of a long text for a message (at most 64 bytes and "..."), the text itself when
// short, so that a refusal does not print all of it.
std::string TextHead(std::string_view text);

}  // namespace tavio
