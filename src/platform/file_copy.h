#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/disk.h"

namespace tavio {

// Why a copy failed; `error` carries the errno of the failing call.
enum class CopyStep {
    kNone,
    kSameFile,         // source and target are one file (refused; errno 0)
    kOpenSource,       // the source could not be opened or is not a regular file
    kTargetReadOnly,   // an existing target lacks the owner's write permission
    kCreateTemporary,  // no temporary file could be made in the target folder
    kData,             // reading or writing the data failed (full disk, card pulled ...)
    kAttributes,       // times or permission bits could not be given to the copy
    kRename,           // the finished copy could not take the target's name
    kAbandoned,        // abandoned half-way on request (errno ECANCELED)
    kSourceChanged,    // the source's size changed while it was copied (errno 0)
};

struct CopyResult {
    bool ok = false;
    CopyStep step = CopyStep::kNone;
    int error = 0;
    // The copy, once made: its identity and its permission bits.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t permissions = 0;

    explicit operator bool() const { return ok; }
};

struct CopyOptions {
    // Checked between blocks of the data: once set, the copy stops there, its temporary file is
    // removed and the target stays as it was (kAbandoned).
    const std::atomic<bool>* abandon = nullptr;
    // The target was found free when the copy was decided: the copy takes the name only while
    // nothing is there (a file that appeared since is kept, and the copy fails at kRename with
    // EEXIST).
    bool target_free = false;
    // The copy's modification time in whole seconds; 0 gives it the source's.
    std::int64_t modified = 0;
    // Its data starts going to the disk before it takes its name (a sync will follow soon).
    bool start_writeback = false;
    // Moves the data (never null).
    Disk* disk = &SystemDisk();
    // When set, the data goes through this process, and each block read passes through `seen`,
    // in order, before it is written: the caller learns the copy's bytes without reading it
    // again. Not called for a copy that fails.
    std::function<void(const void* data, std::size_t size)> seen;
};

// Copies `source` to `target`, replacing a file there. The data goes to a file in the target's
// folder that takes the target's name only when complete (for a file below 1 MiB to a target
// found free, without any name until then where the file system can; else under a temporary
// name), so a failure never
// leaves a half file under the target name nor harms the file it would replace, and leaves
// no temporary file behind. The copy gets the source's modification and access times and
// its permission bits. A target without the owner's write permission is refused, as a
// read-only file is, and so is a copy onto the source file itself (kSameFile). Not made durable
// here: call SyncFileAndFolder where it matters.
CopyResult CopyFileReplacing(const std::string& source, const std::string& target,
                             const CopyOptions& options = {});

}  // namespace tavio
