// A copy job started from the main window, and what the window does when its thread has ended.

#include "app/job_start_check.h"
#include "ui/job_runner.h"
#include "ui/main_window.h"

namespace tavio {

void CTavioDlg::StartJob() {
    // Both ways to a job read the controls first.
    if (const std::string problem = JobStartProblem(m_settings, m_droppedCount == 0, &m_typed);
        !problem.empty()) {
        ShowMessageBox(QString::fromStdString(problem), MessageIcon::kError);
        return;
    }
    m_running = true;
    UpdateControlStates();
    Display().ShowStrip();
    Display().SetSceneActive(true);
    m_failures.clear();

    JobRequest request;
    request.settings = m_settings;
    if (m_droppedCount != 0) request.sources.dropped = m_dropped;
    request.sources.carddir = m_carddir;
    request.strip_width = m_c.strip->contentsRect().width();
    request.ejector = m_ejector;
    m_job->Start(std::move(request));
}

void CTavioDlg::OnJobEnded(const JobOutcome& outcome) {
    CountFinishedJob(m_settings, static_cast<int>(outcome.counters.copied_count));
    emit jobEnded();
    if (m_closeWhenJobEnds) done(QDialog::Accepted);
}

}  // namespace tavio
