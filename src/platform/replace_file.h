#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace tavio {

// Writes `size` bytes as the whole content of `path` without ever leaving a half-written file
// under that name: the bytes go to a temporary file beside it, which is renamed over `path` when
// complete. A file being replaced keeps its permission bits. With `durable`, the data and the
// folder entry are flushed to disk before answering (used where the file may be the only copy
// of a photo). On failure `path` is untouched, the temporary file is gone and `error` says why;
// except when only the final flush of the folder fails: the new content is then in place but
// may not survive a power cut, which is reported as a failure all the same. The flushes go
// through `disk`.
bool ReplaceFileContents(const std::string& path, const std::uint8_t* data, std::size_t size,
                         bool durable, std::string* error, Disk& disk = SystemDisk());

// The same, always durable, for text files such as Tavio.ini. A symbolic link at `path` is
// followed and its target replaced, so a linked settings file stays a link.
bool ReplaceFileContents(const std::string& path, std::string_view content);

// Overwrites `size` bytes at `offset` of an existing file in place, without changing its length.
bool PatchFileBytes(const std::string& path, std::uint64_t offset, const std::uint8_t* data,
                    std::size_t size, std::string* error);

}  // namespace tavio
