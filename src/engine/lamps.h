#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/job_observer.h"
#include "platform/drive_letters.h"

namespace tavio {

// The drive lamps: one per drive letter, asked once per source folder. 2 while the job works
// on a file of the drive, 1 when a step is done (the scene lets it fade), 0 after a failure.
// The letters are those of `volumes`, which outlive the lamps.
class Lamps {
public:
    Lamps(JobObserver& observer, const std::vector<LetteredVolume>& volumes)
        : m_observer(observer), m_volumes(volumes) {}
    void Use(const std::string& source_dir);
    void Set(int value);

private:
    JobObserver& m_observer;
    const std::vector<LetteredVolume>& m_volumes;
    std::map<std::string, char> m_letters;
    int m_index = -1;
};

}  // namespace tavio
