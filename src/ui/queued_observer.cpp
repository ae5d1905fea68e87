/*
 * Carries a job's progress calls from the worker thread to an observer living on another thread.
 * Most methods wrap their arguments in a small function and hand it to Post, which queues it and
 * returns. Those whose outcome the worker must wait for use Wait instead. Both consult the shared
 * detached flag when called and, for calls sent through the event loop, again just before the
 * target is touched.
 */
#include "ui/queued_observer.h"

#include <QThread>

namespace tavio {

// The flag lives on the heap and each queued call holds a share of it, so it can still be read
// after this object is gone. The target is a plain pointer and is not owned; Detach must come
// before it is destroyed.
QueuedObserver::QueuedObserver(QObject* context, JobObserver* target)
    : m_context(context),
      m_target(target),
      m_detached(std::make_shared<std::atomic<bool>>(false)) {}

// Nothing sets the flag back, so detaching is final. It also silences calls already queued but not
// yet run.
void QueuedObserver::Detach() {
    m_detached->store(true);
}

void QueuedObserver::Post(std::function<void(JobObserver&)> call) {
    if (m_detached->load() || !m_context) return;
    // The queued function captures the flag and the target but not this object. With m_context as
    // the receiver, Qt discards the call if that object is destroyed first.
    QMetaObject::invokeMethod(
        m_context.data(),
        [detached = m_detached, target = m_target, call = std::move(call)] {
            if (!detached->load()) call(*target);
        },
        Qt::QueuedConnection);
}

void QueuedObserver::Wait(std::function<void(JobObserver&)> call) {
    if (m_detached->load() || !m_context) return;
    // A blocking queued call to one's own thread would wait for itself forever, so here the target
    // is called directly.
    if (QThread::currentThread() == m_context->thread()) {
        call(*m_target);
        return;
    }
    // The calling thread sleeps until the function has run or been skipped. The context's thread
    // must therefore keep handling events; if it waited for the worker without doing so, both
    // would stand still.
    QMetaObject::invokeMethod(
        m_context.data(),
        [detached = m_detached, target = m_target, call = std::move(call)] {
            if (!detached->load()) call(*target);
        },
        Qt::BlockingQueuedConnection);
}

// The text is captured by value, since the caller's string may be gone when the call runs. The
// methods below that take references do the same.
void QueuedObserver::SetStatusText(const std::string& text) {
    Post([text](JobObserver& t) { t.SetStatusText(text); });
}
void QueuedObserver::SetCountText(const std::string& text) {
    Post([text](JobObserver& t) { t.SetCountText(text); });
}
void QueuedObserver::OnFileStarted(const FileProgress& progress) {
    Post([progress](JobObserver& t) { t.OnFileStarted(progress); });
}
void QueuedObserver::SetRemaining(int remaining) {
    Post([remaining](JobObserver& t) { t.SetRemaining(remaining); });
}
void QueuedObserver::SetProgressRange(int range) {
    Post([range](JobObserver& t) { t.SetProgressRange(range); });
}
void QueuedObserver::SetProgressPosition(int position) {
    Post([position](JobObserver& t) { t.SetProgressPosition(position); });
}
void QueuedObserver::SetGaugeTarget(double percent) {
    Post([percent](JobObserver& t) { t.SetGaugeTarget(percent); });
}
void QueuedObserver::ResetBarPhase() {
    Post([](JobObserver& t) { t.ResetBarPhase(); });
}
void QueuedObserver::DrawGauge() {
    Post([](JobObserver& t) { t.DrawGauge(); });
}
void QueuedObserver::SetRunning(bool running) {
    Post([running](JobObserver& t) { t.SetRunning(running); });
}
void QueuedObserver::UpdateControlStates() {
    Post([](JobObserver& t) { t.UpdateControlStates(); });
}
void QueuedObserver::SetSceneActive(bool active) {
    Post([active](JobObserver& t) { t.SetSceneActive(active); });
}
void QueuedObserver::ShowStrip() {
    Post([](JobObserver& t) { t.ShowStrip(); });
}
// std::function needs a copyable capture, so StripEntry has to stay copyable.
void QueuedObserver::AddStripEntry(const StripEntry& entry) {
    Post([entry](JobObserver& t) { t.AddStripEntry(entry); });
}
void QueuedObserver::EndStrip() {
    Post([](JobObserver& t) { t.EndStrip(); });
}
void QueuedObserver::SetLamp(int index, int value) {
    Post([index, value](JobObserver& t) { t.SetLamp(index, value); });
}
void QueuedObserver::AddScenePicture(const ScenePicture& picture) {
    Post([picture](JobObserver& t) { t.AddScenePicture(picture); });
}
void QueuedObserver::ShowCaption(const std::string& caption) {
    Post([caption](JobObserver& t) { t.ShowCaption(caption); });
}
// Waits, so the worker goes no further until the target's ShowPlan has returned.
void QueuedObserver::ShowPlan(const std::vector<PlanRow>& plan) {
    Wait([plan](JobObserver& t) { t.ShowPlan(plan); });
}
void QueuedObserver::HidePlan() {
    Post([](JobObserver& t) { t.HidePlan(); });
}
void QueuedObserver::ReportFailure(const JobFailure& failure) {
    Post([failure](JobObserver& t) { t.ReportFailure(failure); });
}
void QueuedObserver::ShowMessage(const std::string& text, MessageIcon icon) {
    Wait([text, icon](JobObserver& t) { t.ShowMessage(text, icon); });
}
void QueuedObserver::ShowFinalMessage(const std::string& text, MessageIcon icon) {
    Wait([text, icon](JobObserver& t) { t.ShowFinalMessage(text, icon); });
}
// Not forwarded as one call: BlinkStatusText runs on the calling thread with this object as its
// observer, so what it sends is queued like other calls.
void QueuedObserver::Blink(const std::string& message, int times) {
    BlinkStatusText(*this, message, times);
}
void QueuedObserver::RefreshCards() {
    Post([](JobObserver& t) { t.RefreshCards(); });
}
// Queued behind the calls already posted, so the target handles those first.
void QueuedObserver::RequestAutoQuit() {
    Post([](JobObserver& t) { t.RequestAutoQuit(); });
}

}  // namespace tavio
