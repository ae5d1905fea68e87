#pragma once

#include <functional>
#include <vector>

#include "engine/job_observer.h"

namespace tavio::test {

// Hands every call on to each of its targets in turn (a tee), and lets a test hook the start
// of each file (to slow the worker down on purpose).
class ForwardingObserver : public JobObserver {
public:
    explicit ForwardingObserver(std::vector<JobObserver*> targets)
        : m_targets(std::move(targets)) {}

    std::function<void(const FileProgress&)> on_file;

    void SetStatusText(const std::string& t) override {
        Each([&](auto& o) { o.SetStatusText(t); });
    }
    void SetCountText(const std::string& t) override {
        Each([&](auto& o) { o.SetCountText(t); });
    }
    void OnFileStarted(const FileProgress& p) override {
        if (on_file) on_file(p);
        Each([&](auto& o) { o.OnFileStarted(p); });
    }
    void SetRemaining(int r) override {
        Each([&](auto& o) { o.SetRemaining(r); });
    }
    void SetProgressRange(int r) override {
        Each([&](auto& o) { o.SetProgressRange(r); });
    }
    void SetProgressPosition(int p) override {
        Each([&](auto& o) { o.SetProgressPosition(p); });
    }
    void SetGaugeTarget(double p) override {
        Each([&](auto& o) { o.SetGaugeTarget(p); });
    }
    void ResetBarPhase() override {
        Each([&](auto& o) { o.ResetBarPhase(); });
    }
    void DrawGauge() override {
        Each([&](auto& o) { o.DrawGauge(); });
    }
    void SetRunning(bool r) override {
        Each([&](auto& o) { o.SetRunning(r); });
    }
    void UpdateControlStates() override {
        Each([&](auto& o) { o.UpdateControlStates(); });
    }
    void SetSceneActive(bool a) override {
        Each([&](auto& o) { o.SetSceneActive(a); });
    }
    void ShowStrip() override {
        Each([&](auto& o) { o.ShowStrip(); });
    }
    void AddStripEntry(const StripEntry& e) override {
        Each([&](auto& o) { o.AddStripEntry(e); });
    }
    void EndStrip() override {
        Each([&](auto& o) { o.EndStrip(); });
    }
    void SetLamp(int i, int v) override {
        Each([&](auto& o) { o.SetLamp(i, v); });
    }
    void AddScenePicture(const ScenePicture& p) override {
        Each([&](auto& o) { o.AddScenePicture(p); });
    }
    void ShowCaption(const std::string& c) override {
        Each([&](auto& o) { o.ShowCaption(c); });
    }
    void ShowPlan(const std::vector<PlanRow>& p) override {
        Each([&](auto& o) { o.ShowPlan(p); });
    }
    void ReportFailure(const JobFailure& f) override {
        Each([&](auto& o) { o.ReportFailure(f); });
    }
    void HidePlan() override {
        Each([&](auto& o) { o.HidePlan(); });
    }
    void ShowMessage(const std::string& t, MessageIcon i) override {
        Each([&](auto& o) { o.ShowMessage(t, i); });
    }
    void ShowFinalMessage(const std::string& t, MessageIcon i) override {
        Each([&](auto& o) { o.ShowFinalMessage(t, i); });
    }
    void Blink(const std::string& m, int n) override {
        Each([&](auto& o) { o.Blink(m, n); });
    }
    void RefreshCards() override {
        Each([&](auto& o) { o.RefreshCards(); });
    }
    void RequestAutoQuit() override {
        Each([&](auto& o) { o.RequestAutoQuit(); });
    }

private:
    template <typename F>
    void Each(F f) {
        for (JobObserver* o : m_targets)
            f(*o);
    }
    std::vector<JobObserver*> m_targets;
};

}  // namespace tavio::test
