#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

#include "engine/job_observer.h"

namespace tavio {

// The worker's side of the window's job observer: every call is carried out by `target` on the
// thread of `context` (the user-interface thread), in the order the worker made it, as a queued
// call carrying copies of the values. ShowMessage, ShowFinalMessage and ShowPlan wait until the
// user-interface thread has carried them out (the message box dismissed); nothing else waits. The
// blinking's pauses are spent on the worker. After Detach, calls are dropped and blocking calls
// return at once, so a worker can run out while the window goes away.
class QueuedObserver : public JobObserver {
public:
    QueuedObserver(QObject* context, JobObserver* target);

    void Detach();

    void SetStatusText(const std::string& text) override;
    void SetCountText(const std::string& text) override;
    void OnFileStarted(const FileProgress& progress) override;
    void SetRemaining(int remaining) override;
    void SetProgressRange(int range) override;
    void SetProgressPosition(int position) override;
    void SetGaugeTarget(double percent) override;
    void ResetBarPhase() override;
    void DrawGauge() override;
    void SetRunning(bool running) override;
    void UpdateControlStates() override;
    void SetSceneActive(bool active) override;
    void ShowStrip() override;
    void AddStripEntry(const StripEntry& entry) override;
    void EndStrip() override;
    void SetLamp(int index, int value) override;
    void AddScenePicture(const ScenePicture& picture) override;
    void ShowCaption(const std::string& caption) override;
    void ShowPlan(const std::vector<PlanRow>& plan) override;
    void HidePlan() override;
    void ReportFailure(const JobFailure& failure) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ShowFinalMessage(const std::string& text, MessageIcon icon) override;
    void Blink(const std::string& message, int times) override;
    void RefreshCards() override;
    void RequestAutoQuit() override;

private:
    // Queues `call(target)` on the context's thread.
    void Post(std::function<void(JobObserver&)> call);
    // Runs `call(target)` on the context's thread and waits until it has run.
    void Wait(std::function<void(JobObserver&)> call);

    QPointer<QObject> m_context;
    JobObserver* m_target;
    std::shared_ptr<std::atomic<bool>> m_detached;
};

}  // namespace tavio
