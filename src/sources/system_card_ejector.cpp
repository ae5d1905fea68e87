/*
 * Passes card ejection on to the free EjectCards, with an adapter that turns each failure text
 * into a warning message of the job observer.
 */
#include "sources/system_card_ejector.h"

#include "engine/job_observer.h"
#include "sources/eject_cards.h"

namespace tavio {

namespace {

class ObserverMessages : public EjectMessages {
public:
    explicit ObserverMessages(JobObserver& observer) : m_observer(observer) {}
    void ShowEjectWarning(const std::string& text) override {
        m_observer.ShowMessage(text, MessageIcon::kWarning);
    }

private:
    JobObserver& m_observer;
};

}  // namespace

int SystemCardEjector::EjectCards(const std::string& list, JobObserver& observer) {
    ObserverMessages messages(observer);
    // The qualifier is needed: unqualified, the name would find this member.
    return tavio::EjectCards(list, messages);
}

}  // namespace tavio
