#pragma once

#include <string>

#include "engine/name_lookup.h"

namespace tavio {

class DeletionGroup;
class JobHistory;
class JobReport;

// The output as a copy job sees it: the disk, and which of its files are copies of photos whose
// originals a job deleted, as the import history and the job's own deletions know them.
class JobNames : public DiskNames {
public:
    JobNames(JobHistory& history, const DeletionGroup& group, JobReport& report)
        : m_history(history), m_group(group), m_report(report) {}

    // A copy the history recorded so still counts while it holds what was recorded; one changed
    // since (edited by the user) is the user's file, replaced as any other.
    bool KeepsDeletedOriginal(const std::string& path) const override;
    // The same for `path` once it holds the bytes of the file `holder` (a plan's earlier copy).
    bool KeepsDeletedOriginalOf(const std::string& path, const std::string& holder) const;

private:
    JobHistory& m_history;
    const DeletionGroup& m_group;
    JobReport& m_report;
};

}  // namespace tavio
