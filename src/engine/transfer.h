#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tavio {

// Attribute and time writes are tried this often, with this wait after each failure
// (indexers and virus scanners hold fresh files for a moment).
inline constexpr int kMetadataTries = 3;
inline constexpr std::chrono::milliseconds kMetadataRetryWait{500};

// Creates every missing folder along `path`; only folders followed by a "/" are made
// ("a/b/" makes a and a/b, "a/b" makes only a). False only when the path names an
// existing file; failures to create surface later as failed copies.
bool MakeFolders(const std::string& path);

// Copies `source` onto `target`, replacing what is there: true when the target now holds a
// writable copy. A copy onto the source file itself (the same file by device and inode,
// whatever the spelling) is refused and touches nothing. A failed copy leaves the old
// target as it was and no partial file.
bool CopyOneFile(const std::string& source, const std::string& target);

// Gives a file its owner's write permission; 3 tries, 500 ms after each failure.
bool ClearReadOnly(const std::string& path);

// Sets a file's modification time to `time` (seconds since 1970) and keeps its access time;
// 0 leaves the file as it is. 3 tries, 500 ms after each failure; failures are silent.
void StampFileTime(const std::string& path, std::int64_t time);

}  // namespace tavio
