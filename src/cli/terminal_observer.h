#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "engine/job_observer.h"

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
    // A terminal has no strip; the benchmark asks for the pictures anyway to measure the job
    // as the window runs it.
    bool WantsStripPictures() const override { return strip_pictures_; }
    void SetStripPictures(bool on) { strip_pictures_ = on; }

    void ShowPlan(const std::vector<PlanRow>& plan) override;
    int ConfirmAnswer() override { return answer_; }

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void Blink(const std::string& message, int times) override;

    // Waits this long before each file (a test hook that widens the windows for signals).
    void SetFileDelay(int milliseconds) { file_delay_ms_ = milliseconds; }

    // Lines of its own (errors of the front end), kept clear of the progress bar.
    void PrintLine(const std::string& text);

private:
    void ClearBar();
    void DrawBar();
    void Print(const std::string& text);

    bool interactive_;
    bool bar_shown_ = false;
    bool skip_next_status_ = false;
    std::string last_stage_;
    FileProgress progress_;
    double percent_ = 0;
    std::chrono::steady_clock::time_point last_draw_{};
    std::atomic<int> answer_{-1};
    int file_delay_ms_ = 0;
    bool strip_pictures_ = false;
};

// Formats a duration as h:mm:ss.
std::string ClockText(std::int64_t seconds);

}  // namespace tavio
