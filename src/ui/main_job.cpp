// A copy job run from the main window: the worker thread, and what the window does when it ends.

#include <QCoreApplication>

#include "app/job_start_check.h"
#include "history/import_history.h"
#include "platform/folders.h"
#include "ui/main_window.h"
#include "ui/queued_observer.h"

namespace tavio {

void CTavioDlg::StartJob() {
    if (const std::string problem = JobStartProblem(m_settings, m_droppedCount == 0);
        !problem.empty()) {
        ShowMessageBox(QString::fromStdString(problem), MessageIcon::kError);
        return;
    }
    // The worker gets values: its own copy of the settings and of the sources, the facts of
    // this window, and an observer that carries every call over to this thread.
    m_observer = std::make_unique<QueuedObserver>(this, m_displayTarget);
    JobContext context;
    if (m_droppedCount != 0) context.sources.dropped = m_dropped;
    context.sources.carddir = m_carddir;
    context.cancel = m_start.cancel;
    context.confirm_answer = &m_confirmAnswer;
    context.observer = m_observer.get();
    context.ejector = m_ejector;
    context.program_folder = GetProgramFolder();
    context.history_path = HistoryPath();
    context.strip_width = m_c.strip->contentsRect().width();
    context.wants_strip_pictures = true;
    context.wants_scene_pictures = true;

    BeginJob(context);
    m_running = true;
    UpdateControlStates();
    Display().ShowStrip();
    Display().SetSceneActive(true);
    m_failures.clear();

    m_workerDone.store(false);
    m_worker = std::thread([this, settings = m_settings, context, job = m_jobFunction] {
        const JobOutcome outcome = job(settings, context);
        QMetaObject::invokeMethod(
            this, [this, outcome] { OnJobThreadEnded(outcome); }, Qt::QueuedConnection);
        m_workerDone.store(true);
    });
}

void CTavioDlg::OnJobThreadEnded(const JobOutcome& outcome) {
    if (m_destroying) return;  // the destructor joins
    // The thread has made its last call: joining it takes no waiting worth the name.
    m_worker.join();
    m_observer.reset();
    CountFinishedJob(m_settings, static_cast<int>(outcome.counters.copied_count));
    emit jobEnded();
    if (m_closeWhenJobEnds) done(QDialog::Accepted);
}

}  // namespace tavio
