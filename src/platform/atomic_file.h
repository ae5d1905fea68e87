#pragma once

#include <string>
#include <string_view>

namespace tavio {

// Replaces the whole content of the file at path, or creates it: the bytes go to a
// temporary file in the same folder, are flushed to disk and then renamed over path, so
// a crash or a full disk leaves either the old or the new file, never a truncated one.
// An existing file keeps its permission bits; a symbolic link is followed and its target
// replaced. False when anything fails; the file is then as it was.
bool ReplaceFileContents(const std::string& path, std::string_view content);

}  // namespace tavio
