#include "engine/copy_to_outputs.h"

#include <optional>

#include "engine/job_report.h"
#include "engine/same_content.h"
#include "engine/transfer.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"

namespace tavio {

namespace {

// A copy into output folders 2 to 16: its identity, or nothing when it failed.
std::optional<FileIdentity> CopyFurther(const std::string& source, const std::string& further,
                                        CopyOptions options, bool overwrite, const Sleeper& wait,
                                        JobReport& report) {
    const FileStatus there = ReadFileStatus(further);
    if (!overwrite && there.exists && !PathsNameSameFile(source, further)) {
        if (IsSameContent(source, further)) return FileIdentity{there.device, there.inode};
        report.Fail(FailureStep::kFurtherCopy, further,
                    "another file of different content is there; it was kept");
        return std::nullopt;
    }
    options.target_free = !overwrite && !there.exists;
    const CopyResult result = CopyOneFile(source, further, options, wait);
    if (!result) {
        report.Fail(FailureStep::kFurtherCopy, further, CopyFailureText(result), result.error);
        return std::nullopt;
    }
    return FileIdentity{result.device, result.inode};
}

}  // namespace

OutputCopies CopyToEveryOutput(const std::string& source, const std::vector<std::string>& copies,
                               const CopyOptions& first, bool overwrite, const Sleeper& wait,
                               JobReport& report) {
    OutputCopies out;
    bool copied = true;
    for (size_t j = 0; j < copies.size(); ++j) {
        if (j == 0) {
            const CopyResult result = CopyOneFile(source, copies[0], first, wait);
            if (result) {
                out.identities.push_back({result.device, result.inode});
            } else {
                report.Fail(FailureStep::kCopy, copies[0], CopyFailureText(result), result.error);
                copied = false;
            }
        } else {
            CopyOptions further;
            further.abandon = first.abandon;
            further.start_writeback = first.start_writeback;
            further.disk = first.disk;
            const std::optional<FileIdentity> identity =
                CopyFurther(source, copies[j], further, overwrite, wait, report);
            if (identity) out.identities.push_back(*identity);
            copied = identity && copied;
        }
        if (!copied && first.abandon && *first.abandon) break;  // reported once
    }
    out.copied = copied;
    return out;
}

}  // namespace tavio
