#pragma once

#include <map>
#include <string>

#include "engine/job_observer.h"

namespace tavio {

// The drive lamps: one per drive letter, asked once per source folder. 2 while the job works
// on a file of the drive, 1 when a step is done (the scene lets it fade), 0 after a failure.
class Lamps {
public:
    explicit Lamps(JobObserver& observer) : m_observer(observer) {}
    void Use(const std::string& source_dir);
    void Set(int value);

private:
    JobObserver& m_observer;
    std::map<std::string, char> m_letters;
    int m_index = -1;
};

}  // namespace tavio
