#include "engine/copy_to_outputs.h"

#include <optional>

#include "engine/job_report.h"
#include "engine/name_lookup.h"
#include "engine/same_content.h"
#include "engine/transfer.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"

namespace tavio {

namespace {

// A copy into output folders 2 to 16: its identity, or nothing when it failed; `written` tells
// whether this job wrote it.
std::optional<FileIdentity> CopyFurther(const std::string& source, const std::string& further,
                                        CopyOptions options, bool overwrite,
                                        const NameLookup* names, const Sleeper& wait, bool& written,
                                        JobReport& report) {
    written = false;
    const FileStatus there = ReadFileStatus(further);
    // Not even overwrite mode replaces what may be the only copy of a photo whose original went.
    const bool kept = overwrite && there.exists && names && names->KeepsDeletedOriginal(further);
    if ((!overwrite || kept) && there.exists && !PathsNameSameFile(source, further)) {
        if (IsSameContent(source, further)) return FileIdentity{there.device, there.inode};
        report.Fail(FailureStep::kFurtherCopy, further,
                    Reason::Own(kept ? kTextDeletedOriginalsCopyThere : kTextOtherFileThere), 0,
                    source);
        return std::nullopt;
    }
    options.target_free = !overwrite && !there.exists;
    const CopyResult result = CopyOneFile(source, further, options, wait);
    if (!result) {
        report.Fail(FailureStep::kFurtherCopy, further, CopyFailureReason(result), result.error,
                    source);
        return std::nullopt;
    }
    written = true;
    return FileIdentity{result.device, result.inode};
}

}  // namespace

OutputCopies CopyToFurtherOutputs(const std::string& source, const std::vector<std::string>& copies,
                                  const CopyOptions& options, bool overwrite, const Sleeper& wait,
                                  JobReport& report, const NameLookup* names) {
    OutputCopies out;
    out.copied = true;
    for (const std::string& further : copies) {
        CopyOptions each;
        each.abandon = options.abandon;
        each.start_writeback = options.start_writeback;
        each.disk = options.disk;
        bool written = false;
        const std::optional<FileIdentity> identity =
            CopyFurther(source, further, each, overwrite, names, wait, written, report);
        if (identity) out.identities.push_back(*identity);
        out.written.push_back(written ? identity : std::nullopt);
        out.copied = identity && out.copied;
        if (!out.copied && options.abandon && *options.abandon) break;  // reported once
    }
    return out;
}

OutputCopies CopyToEveryOutput(const std::string& source, const std::vector<std::string>& copies,
                               const CopyOptions& first, bool overwrite, const Sleeper& wait,
                               JobReport& report, const NameLookup* names) {
    OutputCopies out;
    if (copies.empty()) return out;
    const CopyResult result = CopyOneFile(source, copies[0], first, wait);
    if (result) {
        out.identities.push_back({result.device, result.inode});
        out.written.push_back(FileIdentity{result.device, result.inode});
    } else {
        report.Fail(FailureStep::kCopy, copies[0], CopyFailureReason(result), result.error, source);
        out.written.push_back(std::nullopt);
        if (first.abandon && *first.abandon) return out;  // reported once
    }
    const OutputCopies further =
        CopyToFurtherOutputs(source, std::vector<std::string>(copies.begin() + 1, copies.end()),
                             first, overwrite, wait, report, names);
    out.copied = result && further.copied;
    out.identities.insert(out.identities.end(), further.identities.begin(),
                          further.identities.end());
    out.written.insert(out.written.end(), further.written.begin(), further.written.end());
    return out;
}

}  // namespace tavio
