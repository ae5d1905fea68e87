#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "engine/job_observer.h"
#include "resources/resource_set.h"

class QWidget;

namespace tavio {

class CCofirmDialog;
class QueuedObserver;

// What a job takes from the window when it starts, as values.
struct JobRequest {
    JobSettings settings;  // the job's own copy: the window's may change meanwhile
    JobSources sources;
    int strip_width = 64;
    CardEjector* ejector = nullptr;
};

// The main window's copy job: its worker thread, the confirmation of its plan, its cancel and
// the end of its thread. Lives on the window's thread and never waits there for the worker
// (see the thread contract in main_window.h); only its destructor runs a job out.
class JobRunner : public QObject {
    Q_OBJECT
public:
    using JobFunction = std::function<JobOutcome(JobSettings settings, const JobContext&)>;
    using EndHandler = std::function<void(const JobOutcome&)>;

    // `display` carries out the job's calls on this thread; `cancel` is the application's
    // m_cancel; `ended` runs on this thread once a job's thread has ended and been joined.
    JobRunner(JobObserver& display, std::atomic<bool>* cancel, EndHandler ended,
              QObject* parent = nullptr);
    // A job still running is cancelled and run out without touching the window.
    ~JobRunner() override;

    // The job the worker runs (tests put their own here).
    void SetJobFunction(JobFunction f) { m_jobFunction = std::move(f); }
    // Where the job's calls are carried out (tests put a tee here); null: the display.
    void SetDisplayTarget(JobObserver* target) { m_target = target ? target : &m_display; }

    // The confirmation list (dialog 104), made once and kept hidden; the job polls its answer.
    void CreateConfirmList(const ResourceSet& resources, QWidget* window);
    CCofirmDialog* ConfirmList() const { return m_confirmList.get(); }
    void ShowPlan(const std::vector<PlanRow>& plan);
    void HidePlan();

    // A job's thread was started and has not been joined yet.
    bool ThreadAlive() const { return m_worker.joinable(); }
    // Starts a job on a worker thread of its own. The caller makes sure none is alive.
    void Start(JobRequest request);
    // Asks the running job to stop at its next check.
    void Cancel();

private:
    void OnThreadEnded(const JobOutcome& outcome);

    JobObserver& m_display;
    JobObserver* m_target;
    std::atomic<bool>* m_cancel;
    EndHandler m_ended;
    JobFunction m_jobFunction;
    std::unique_ptr<CCofirmDialog> m_confirmList;
    std::atomic<int> m_confirmAnswer{-1};
    std::unique_ptr<QueuedObserver> m_observer;
    std::thread m_worker;
    std::atomic<bool> m_workerDone{true};
    bool m_destroying = false;
};

}  // namespace tavio
