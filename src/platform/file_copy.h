#pragma once

#include <atomic>
#include <string>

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
};

struct CopyResult {
    bool ok = false;
    CopyStep step = CopyStep::kNone;
    int error = 0;

    explicit operator bool() const { return ok; }
};

// Copies `source` to `target`, replacing a file there. The data goes to a temporary file in
// the target's folder that takes the target's name only when complete, so a failure never
// leaves a half file under the target name nor harms the file it would replace, and leaves
// no temporary file behind. The copy gets the source's modification and access times and
// its permission bits. A target without the owner's write permission is refused, as a
// read-only file is. Not made durable here: call SyncFileAndFolder where it matters.
// `abandon`, when given, is checked between blocks of the data: once set, the copy stops there,
// its temporary file is removed and the target stays as it was (kAbandoned).
CopyResult CopyFileReplacing(const std::string& source, const std::string& target,
                             const std::atomic<bool>* abandon = nullptr);

}  // namespace tavio
