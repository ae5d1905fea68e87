#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/reason.h"
#include "platform/disk.h"
#include "platform/file_copy.h"
#include "platform/sleep.h"

namespace tavio {

// Attribute and time writes are tried this often, with this wait after each failure
// (indexers and virus scanners hold fresh files for a moment).
inline constexpr int kMetadataTries = 3;
inline constexpr std::chrono::milliseconds kMetadataRetryWait{500};

// Creates every missing folder along `path`; only folders followed by a "/" are made
// ("a/b/" makes a and a/b, "a/b" makes only a). False only when the path names an
// existing file; failures to create surface later as failed copies. `error`, when given,
// receives the errno of the first folder that could not be made (ENOTDIR for a file).
bool MakeFolders(const std::string& path, int* error = nullptr);

// Copies `source` onto `target`, replacing what is there unless `options` say the target was
// found free: ok when the target now holds a writable copy, else the step that failed and its
// errno. A copy onto the source file itself (the same file by device and inode, whatever the
// spelling) is refused and touches nothing. A failed copy leaves the old target as it was and
// no partial file. Once `options.abandon` is set the copy in progress stops between two blocks of
// data and fails as abandoned. The copy goes through `options.disk`; a write permission given
// afterwards waits between its tries through `wait`.
CopyResult CopyOneFile(const std::string& source, const std::string& target,
                       const CopyOptions& options = {}, const Sleeper& wait = SleepFor);

// Why a copy failed, for the user: the step and the system's text.
Reason CopyFailureReason(const CopyResult& result);
// The same in English.
std::string CopyFailureText(const CopyResult& result);

// Gives a file its owner's write permission through `disk`; 3 tries, with a wait of 500 ms
// through `wait` after each failure.
bool ClearReadOnly(const std::string& path, Disk& disk, const Sleeper& wait);

// Sets a file's modification time to `time` (seconds since 1970) through `disk` and keeps its
// access time; 0 leaves the file as it is. 3 tries, with a wait of 500 ms through `wait` after
// each failure; failures are silent.
void StampFileTime(const std::string& path, std::int64_t time, Disk& disk, const Sleeper& wait);

}  // namespace tavio
