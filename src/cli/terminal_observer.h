#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "engine/job_observer.h"
#include "engine/plan_copies.h"

namespace tavio {

// The copy job on a terminal: stage texts as lines, one live progress bar line while files are
// copied (only when the output is a terminal; otherwise one line per file), the summary and the
// final message as lines. The plan is asked about on the terminal.
class TerminalObserver : public JobObserver {
public:
    explicit TerminalObserver(bool interactive);

    void SetStatusText(const std::string& text) override;
    void SetCountText(const std::string& text) override { (void)text; }
    void SetRemaining(int remaining) override { (void)remaining; }
    void SetGaugeTarget(double percent) override;
    void SetRunning(bool running) override { (void)running; }
    void OnFileStarted(const FileProgress& progress) override;
    // Asks on the terminal and puts the answer (1 continue, 0 stop) where the job polls it.
    void ShowPlan(const std::vector<PlanRow>& plan) override;
    void SetAnswerTarget(std::atomic<int>* answer) { m_answer = answer; }

    // One line on the error stream as it happens, kept clear of the progress bar.
    void ReportFailure(const JobFailure& failure) override;
    int FailureCount() const { return m_failures; }

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void Blink(const std::string& message, int times) override;

    // Lines of its own (errors of the front end), kept clear of the progress bar.
    void PrintLine(const std::string& text);

private:
    void ClearBar();
    void DrawBar();
    void Print(const std::string& text);

    bool m_interactive;
    bool m_bar_shown = false;
    bool m_skip_next_status = false;
    std::string m_last_stage;
    FileProgress m_progress;
    double m_percent = 0;
    std::chrono::steady_clock::time_point m_last_draw{};
    std::atomic<int>* m_answer = nullptr;
    int m_failures = 0;
};

// One line of the plan: source folder, source name, target folder and new name, each escaped
// (\t, \n, \\ and the other control characters), tab-separated, ending in a line break.
std::string PlanLine(const PlanRow& row);

// One line of --plan: the fields of PlanLine with the name the copy takes, then what the job
// will do with the file and each further output folder, escaped alike.
std::string PlannedLine(const PlannedCopy& copy);

// Formats a duration as h:mm:ss.
std::string ClockText(std::int64_t seconds);

}  // namespace tavio
