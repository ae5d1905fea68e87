#include "ui/job_runner.h"

#include <QCoreApplication>

#include "history/import_history.h"
#include "platform/folders.h"
#include "ui/confirm_list.h"
#include "ui/queued_observer.h"

namespace tavio {

JobRunner::JobRunner(JobObserver& display, std::atomic<bool>* cancel, EndHandler ended,
                     QObject* parent)
    : QObject(parent),
      m_display(display),
      m_target(&display),
      m_cancel(cancel),
      m_ended(std::move(ended)),
      m_jobFunction([](JobSettings settings, const JobContext& context) {
          return CopyJobThread(settings, context);
      }) {}

JobRunner::~JobRunner() {
    m_destroying = true;
    if (!m_worker.joinable()) return;
    if (m_cancel) m_cancel->store(true);
    if (m_observer) m_observer->Detach();
    // The worker may be inside a call that waits for this thread: keep carrying calls out
    // until it has left its function.
    while (!m_workerDone.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_worker.join();
}

void JobRunner::CreateConfirmList(const ResourceSet& resources, QWidget* window) {
    m_confirmList = CCofirmDialog::Create(resources, window, m_confirmAnswer);
}

void JobRunner::ShowPlan(const std::vector<PlanRow>& plan) {
    if (!m_confirmList) {
        m_confirmAnswer = 0;  // nobody could answer: the plan counts as refused
        return;
    }
    m_confirmList->Fill(plan);
    m_confirmList->Show();
}

void JobRunner::HidePlan() {
    if (m_confirmList) m_confirmList->Hide();
}

void JobRunner::Start(JobRequest request) {
    // The worker gets values: its own copy of the settings and of the sources, the facts of
    // the window, and an observer that carries every call over to this thread.
    m_observer = std::make_unique<QueuedObserver>(this, m_target);
    JobContext context;
    context.sources = std::move(request.sources);
    context.cancel = m_cancel;
    context.confirm_answer = &m_confirmAnswer;
    context.observer = m_observer.get();
    context.ejector = request.ejector;
    context.program_folder = GetProgramFolder();
    context.history_path = HistoryPath();
    context.strip_width = request.strip_width;
    context.wants_strip_pictures = true;
    context.wants_scene_pictures = true;
    BeginJob(context);

    m_workerDone.store(false);
    m_worker =
        std::thread([this, settings = std::move(request.settings), context, job = m_jobFunction] {
            const JobOutcome outcome = job(settings, context);
            QMetaObject::invokeMethod(
                this, [this, outcome] { OnThreadEnded(outcome); }, Qt::QueuedConnection);
            m_workerDone.store(true);
        });
}

void JobRunner::Cancel() {
    if (m_cancel) m_cancel->store(true);
}

void JobRunner::OnThreadEnded(const JobOutcome& outcome) {
    if (m_destroying) return;  // the destructor joins
    // The thread has made its last call: joining it takes no waiting worth the name.
    m_worker.join();
    m_observer.reset();
    if (m_ended) m_ended(outcome);
}

}  // namespace tavio
