#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/job_observer.h"

namespace tavio::test {

// A job observer that writes down every effect as one line ("status: ...", "lamp 2=1", ...),
// in the order the job made them, and answers the confirmation as told.
class JobRecorder : public JobObserver {
public:
    void SetStatusText(const std::string& text) override { Add("status: " + text); }
    void SetCountText(const std::string& text) override { Add("count: " + text); }
    void SetRemaining(int remaining) override { Add("remaining " + std::to_string(remaining)); }
    void SetProgressRange(int range) override { Add("range " + std::to_string(range)); }
    void SetGaugeTarget(double percent) override;
    void DrawGauge() override { Add("draw gauge"); }
    void SetRunning(bool running) override { Add(running ? "running" : "not running"); }
    void UpdateControlStates() override { Add("controls"); }
    void SetSceneActive(bool active) override { Add(active ? "scene on" : "scene off"); }
    void ShowStrip() override { Add("show strip"); }
    void AddStripEntry(const StripEntry& entry) override;
    void EndStrip() override { Add("end strip"); }
    void SetLamp(int index, int value) override;
    void AddScenePicture(const ScenePicture& picture) override;
    void ShowCaption(const std::string& caption) override { Add("caption " + caption); }
    void OnFileStarted(const FileProgress& progress) override;
    void ShowPlan(const std::vector<PlanRow>& plan) override;
    void ReportFailure(const JobFailure& failure) override;
    void HidePlan() override { Add("hide plan"); }
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void Blink(const std::string& message, int times) override;
    void RefreshCards() override { Add("refresh cards"); }
    void RequestAutoQuit() override { Add("auto quit"); }

    // The recorded lines, and those that begin with a prefix.
    std::vector<std::string> Lines() const;
    std::vector<std::string> With(const std::string& prefix) const;
    // Index of the first line equal to `line` (or beginning with it when `prefix`), -1 if none.
    int Find(const std::string& line, bool prefix = false) const;

    // The answer the plan gets (1 continue, 0 stop), given through `answer` (the job's
    // JobContext::confirm_answer) when the plan is shown; and what was shown.
    int confirm_answer = 1;
    std::atomic<int> answer{-1};
    std::vector<JobFailure> failures;
    std::vector<PlanRow> plan;
    std::vector<StripEntry> strip;
    std::vector<ScenePicture> scenes;
    // Called with every line as it is recorded.
    std::function<void(const std::string& line)> on_line;
    // Called when a file's copy starts.
    std::function<void(const FileProgress&)> on_file;

private:
    void Add(std::string line);
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace tavio::test
