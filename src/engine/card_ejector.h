#pragma once

#include <string>

namespace tavio {

class JobObserver;

// Ejects the cards named in a comma-separated folder list at the end of a job: -1 when the list
// names no removable drive, 0 when every one was ejected, otherwise the number of failures,
// each reported to the user through the observer's message box as it happens.
class CardEjector {
public:
    virtual ~CardEjector() = default;
    virtual int EjectCards(const std::string& list, JobObserver& observer) = 0;
};

// Ejects nothing: answers -1 (used where no ejection is wired in).
class NoCardEjector : public CardEjector {
public:
    int EjectCards(const std::string& list, JobObserver& observer) override;
};

}  // namespace tavio
