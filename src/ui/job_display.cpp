#include "ui/job_display.h"

#include "progress/progress_panel.h"
#include "progress/scene_view.h"
#include "ui/main_window.h"

namespace tavio {

void JobDisplay::SetStatusText(const std::string& text) {
    m_window.SetStatusText(QString::fromStdString(text));
}

void JobDisplay::SetCountText(const std::string& text) {
    m_window.SetCountText(QString::fromStdString(text));
}

void JobDisplay::SetRemaining(int remaining) {
    if (ProgressPanel* panel = m_window.Panel()) {
        panel->SetRemaining(remaining);
        panel->DrawCounter();
    }
}

void JobDisplay::SetGaugeTarget(double percent) {
    // Timer 102 eases the drawn value toward it.
    if (ProgressPanel* panel = m_window.Panel()) panel->Gauge().target = percent;
}

void JobDisplay::ResetBarPhase() {
    if (ProgressPanel* panel = m_window.Panel()) panel->Gauge().phase = 0;
}

void JobDisplay::DrawGauge() {
    ProgressPanel* panel = m_window.Panel();
    if (!panel) return;
    panel->Gauge().running = m_window.Running();
    panel->DrawPercentageBar();
    panel->ShowPercentageBar();
}

void JobDisplay::SetRunning(bool running) {
    m_window.SetRunning(running);
    if (ProgressPanel* panel = m_window.Panel()) panel->Gauge().running = running;
}

void JobDisplay::ShowStrip() {
    if (ProgressPanel* panel = m_window.Panel()) panel->ShowStrip();
}

// Strip entries arrive here in the job's order.
void JobDisplay::AddStripEntry(const StripEntry& entry) {
    if (ProgressPanel* panel = m_window.Panel()) {
        panel->Strip().AddEntry(entry);
        panel->ShowStrip();
    }
}

void JobDisplay::EndStrip() {
    if (ProgressPanel* panel = m_window.Panel()) {
        panel->Strip().DrawEndPicture(LoadStripPicture());
        panel->ShowStrip();
    }
}

void JobDisplay::UpdateControlStates() {
    m_window.UpdateControlStates();
}

void JobDisplay::ShowCaption(const std::string& caption) {
    m_window.Panels().ShowSceneCaption(caption);
}

void JobDisplay::SetSceneActive(bool active) {
    if (CglType* scene = m_window.Scene()) scene->SetSceneActive(active);
}

void JobDisplay::SetLamp(int index, int value) {
    if (CglType* scene = m_window.Scene()) scene->SetLamp(index, value);
}

void JobDisplay::AddScenePicture(const ScenePicture& picture) {
    if (CglType* scene = m_window.Scene()) scene->AddPicture(picture);
}

void JobDisplay::ShowPlan(const std::vector<PlanRow>& plan) {
    m_window.ShowPlan(plan);
}

void JobDisplay::HidePlan() {
    m_window.HidePlan();
}

void JobDisplay::ReportFailure(const JobFailure& failure) {
    m_window.AddJobFailure(failure);
}

void JobDisplay::ShowMessage(const std::string& text, MessageIcon icon) {
    m_window.ShowMessageBox(QString::fromStdString(text), icon);
}

void JobDisplay::ShowFinalMessage(const std::string& text, MessageIcon icon) {
    m_window.ShowJobEndMessage(QString::fromStdString(text), icon);
}

void JobDisplay::Blink(const std::string& message, int times) {
    // The worker's side blinks with its own pauses; a call arriving here shows the message.
    (void)times;
    m_window.SetStatusText(QString::fromStdString(message));
}

void JobDisplay::RefreshCards() {
    m_window.RefreshCardList();
    m_window.ShowCardList();
}

void JobDisplay::RequestAutoQuit() {
    m_window.RequestAutoQuit();
}

}  // namespace tavio
