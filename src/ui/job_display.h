#pragma once

#include "engine/job_observer.h"

namespace tavio {

class CTavioDlg;

// The window's side of the job observer: what each of the worker's calls does to the window,
// carried out on the user-interface thread (QueuedObserver brings the calls here).
class JobDisplay : public JobObserver {
public:
    explicit JobDisplay(CTavioDlg& window) : m_window(window) {}

    void SetStatusText(const std::string& text) override;
    void SetCountText(const std::string& text) override;
    void SetRemaining(int remaining) override;
    void SetGaugeTarget(double percent) override;
    void ResetBarPhase() override;
    void DrawGauge() override;
    void SetRunning(bool running) override;
    void UpdateControlStates() override;
    void ShowStrip() override;
    void AddStripEntry(const StripEntry& entry) override;
    void EndStrip() override;
    void ShowCaption(const std::string& caption) override;
    void SetSceneActive(bool active) override;
    void SetLamp(int index, int value) override;
    void AddScenePicture(const ScenePicture& picture) override;
    void ShowPlan(const std::vector<PlanRow>& plan) override;
    void ReportFailure(const JobFailure& failure) override;
    void HidePlan() override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ShowFinalMessage(const std::string& text, MessageIcon icon) override;
    void Blink(const std::string& message, int times) override;
    void RefreshCards() override;
    void RequestAutoQuit() override;

private:
    CTavioDlg& m_window;
};

}  // namespace tavio
