/*
 * Supplies the ejector EndFinished falls back on when the context has none.
 */
#include "engine/card_ejector.h"

namespace tavio {

int NoCardEjector::EjectCards(const std::string& list, JobObserver& observer) {
    (void)list;
    (void)observer;
    return -1;
}

}  // namespace tavio
