#pragma once

#include <string>

#include "engine/job_observer.h"

namespace tavio {

// Adds an entry without a picture to the front end's strip.
void AddStripEntry(JobObserver& observer, StripEntry::Kind kind, std::string text, int height,
                   const std::string& target);

}  // namespace tavio
