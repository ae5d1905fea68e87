#pragma once

#include <string>

#include "engine/card_ejector.h"

namespace tavio {

// The ejection the copy job and the front ends use: EjectCards on this system, its failures
// shown through the job observer's message box with a warning icon.
class SystemCardEjector : public CardEjector {
public:
    int EjectCards(const std::string& list, JobObserver& observer) override;
};

}  // namespace tavio
