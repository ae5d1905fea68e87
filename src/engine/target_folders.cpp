#include "engine/target_folders.h"

#include <vector>

#include "engine/job_report.h"
#include "engine/transfer.h"
#include "platform/dir_scan.h"
#include "platform/file_ops.h"
#include "platform/temporary_file.h"

namespace tavio {

void TargetFolders::Make(const std::string& folder, JobReport& report) {
    // Made once, a folder is not looked at again for each file it gets: should it go meanwhile,
    // the copies into it fail and say so.
    if (m_made.contains(folder)) return;
    int error = 0;
    MakeFolders(folder, &error);
    if (error != 0 && m_failed.insert(folder).second)
        report.FailWithError(FailureStep::kFolderCreation, folder, error);
    if (error == 0) m_made.insert(folder);
    Clear(folder);
}

void TargetFolders::Clear(const std::string& folder) {
    if (!m_cleared.insert(folder).second) return;
    FolderScan scan;
    if (!scan.Open(folder)) return;
    std::vector<std::string> leftovers;
    FolderScan::Entry entry;
    while (scan.Next(entry))
        if (entry.kind == FolderScan::Kind::kFile && IsTavioTemporaryName(entry.name))
            leftovers.push_back(folder + entry.name);
    for (const std::string& path : leftovers)
        DeleteFile(path);
}

}  // namespace tavio
