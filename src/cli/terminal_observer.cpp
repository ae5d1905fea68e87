#include "cli/terminal_observer.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/terminal.h"
#include "resources/resource_library.h"

namespace tavio {

namespace {

// The texts of the stages that repeat once per folder or per file.
bool IsRepeatingStage(const std::string& text, std::string* stage) {
    for (const int id : {109, 110}) {
        const std::string& head = ResourceString(id);
        if (!head.empty() && text.compare(0, head.size(), head) == 0) {
            *stage = head;
            return true;
        }
    }
    return false;
}

// A status text on one line: its line breaks become blanks, trailing ones vanish.
std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string Megabytes(double bytes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", bytes / 1024.0 / 1024.0);
    return buffer;
}

}  // namespace

std::string ClockText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return buffer;
}

TerminalObserver::TerminalObserver(bool interactive) : interactive_(interactive) {}

void TerminalObserver::Print(const std::string& text) {
    ClearBar();
    WriteStream(Stream::kOutput, text + "\n");
}

void TerminalObserver::PrintLine(const std::string& text) {
    Print(text);
}

void TerminalObserver::ClearBar() {
    if (!bar_shown_) return;
    WriteStream(Stream::kOutput, "\r\x1b[K");
    bar_shown_ = false;
}

void TerminalObserver::DrawBar() {
    if (!interactive_ || progress_.count == 0) return;
    const int columns = TerminalColumns(Stream::kOutput);
    char figures[160];
    std::snprintf(figures, sizeof figures, " %d/%d %3.0f%% %s/%s MB %s", progress_.index,
                  progress_.count, percent_, Megabytes(progress_.copied_bytes).c_str(),
                  Megabytes(progress_.total_bytes).c_str(), ClockText(progress_.elapsed).c_str());
    std::string tail = figures;
    if (progress_.remaining >= 0) tail += " 残り " + ClockText(progress_.remaining);
    const int width = std::clamp(columns - 50, 10, 40);
    const int filled = std::clamp(static_cast<int>(percent_ / 100.0 * width + 0.5), 0, width);
    const std::string bar = "[" + std::string(filled, '#') + std::string(width - filled, '.') + "]";
    WriteStream(Stream::kOutput, "\r" + bar + tail + "\x1b[K");
    bar_shown_ = true;
    last_draw_ = std::chrono::steady_clock::now();
}

void TerminalObserver::SetStatusText(const std::string& text) {
    if (skip_next_status_) {  // the copy status of a file: the bar (or its line) shows it
        skip_next_status_ = false;
        return;
    }
    if (text.empty()) return;
    std::string stage;
    if (IsRepeatingStage(text, &stage)) {
        if (interactive_) {
            // One transient line, cut to the terminal's width.
            std::string line = OneLine(text);
            const size_t columns = static_cast<size_t>(TerminalColumns(Stream::kOutput));
            if (line.size() > columns - 1) line = line.substr(0, columns - 1);
            while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
                line.pop_back();  // no half characters at the cut
            if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0xC0) line.pop_back();
            WriteStream(Stream::kOutput, "\r" + line + "\x1b[K");
            bar_shown_ = true;
        } else if (stage != last_stage_) {
            Print(OneLine(stage));
        }
        last_stage_ = stage;
        return;
    }
    last_stage_.clear();
    Print(text);  // the bar comes back with the next file
}

void TerminalObserver::OnFileStarted(const FileProgress& progress) {
    if (file_delay_ms_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(file_delay_ms_));
    progress_ = progress;
    skip_next_status_ = true;
    if (interactive_) {
        DrawBar();
    } else {
        Print("[" + std::to_string(progress.index + 1) + "/" + std::to_string(progress.count) +
              "] " + progress.source + " -> " + progress.target);
    }
}

void TerminalObserver::SetGaugeTarget(double percent) {
    percent_ = percent;
    if (interactive_ && progress_.count != 0 && bar_shown_ &&
        std::chrono::steady_clock::now() - last_draw_ > std::chrono::milliseconds(100))
        DrawBar();
}

void TerminalObserver::ShowPlan(const std::vector<PlanRow>& plan) {
    answer_ = -1;
    ClearBar();
    std::string text = ResourceString(142) + "\t" + ResourceString(143) + "\t" +
                       ResourceString(144) + "\t" + ResourceString(145) + "\n";
    for (const PlanRow& row : plan)
        text += row.src_dir + "\t" + row.src_name + "\t" + row.dst_dir + "\t" + row.dst_name + "\n";
    text += "続行すると以下のようにファイルを処理します。よろしいですか? [y/N] ";
    WriteStream(Stream::kOutput, text);
    const auto line = ReadInputLine();
    if (!line) WriteStream(Stream::kOutput, "\n");
    const std::string answer = line.value_or("");
    answer_ = answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" ? 1 : 0;
}

void TerminalObserver::ShowMessage(const std::string& text, MessageIcon icon) {
    (void)icon;
    Print(OneLine(text));
}

void TerminalObserver::Blink(const std::string& message, int times) {
    (void)times;
    Print(OneLine(message));
}

}  // namespace tavio
