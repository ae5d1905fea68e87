#pragma once

#include <set>
#include <string>

namespace tavio {

class JobReport;

// The folders a job writes to.
class TargetFolders {
public:
    // Creates a folder of a file's targets; a failure is reported once per folder and job, and
    // then surfaces as the copy's failure. The folder is cleared of leftovers (Clear).
    void Make(const std::string& folder, JobReport& report);

    // Removes the temporary files of Tavio's own naming that an interrupted earlier job left in
    // a folder this job writes to (the one-instance lock keeps other writers away); once per
    // folder and job. No file of another name is touched.
    void Clear(const std::string& folder);

private:
    std::set<std::string> m_failed;   // whose creation failure was reported
    std::set<std::string> m_cleared;  // already cleared of leftovers
    std::set<std::string> m_made;     // there, made or found
};

}  // namespace tavio
