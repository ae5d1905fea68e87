#include "engine/file_outcome.h"

namespace tavio {

void FileOutcomes::Settle(int i, FileFate fate, FateReason reason) {
    FileOutcome& f = At(i);
    if (f.fate == FileFate::kNotReached && fate != FileFate::kNotReached) ++m_reached;
    if (f.fate != FileFate::kNotReached && fate == FileFate::kNotReached) --m_reached;
    f.fate = fate;
    f.reason = reason;
}

bool IsSkip(FileFate fate) {
    return fate == FileFate::kSkipped || fate == FileFate::kImported ||
           fate == FileFate::kDuplicate;
}

JobCounters CountOutcomes(const std::vector<FileOutcome>& files) {
    JobCounters c;
    for (const FileOutcome& f : files) {
        switch (f.fate) {
            case FileFate::kCopied:
                ++c.copied_count;
                break;
            case FileFate::kPartlyCopied:
                ++c.partly_copied_count;
                ++c.error_count;
                break;
            case FileFate::kFailed:
                ++c.error_count;
                break;
            case FileFate::kReplaced:
                ++c.replaced_count;
                break;
            case FileFate::kImported:
                ++c.imported_count;
                break;
            case FileFate::kDuplicate:
                ++c.duplicate_count;
                break;
            case FileFate::kSkipped:
            case FileFate::kNotReached:
                break;
        }
        if (IsSkip(f.fate)) ++c.skip_count;
        if (f.target_numbered) ++c.serial_count;
        if (f.thumb_numbered) ++c.thumb_serial_count;
        if (f.thumb_written) ++c.thumb_count;
        if (f.rotated) ++c.rotated_count;
        if (f.original_deleted) ++c.deleted_count;
    }
    return c;
}

}  // namespace tavio
