#include "cli/terminal_observer.h"

#include <algorithm>
#include <cstdio>

#include "naming/escaped_text.h"
#include "platform/terminal.h"
#include "resources/format_text.h"
#include "resources/own_texts.h"
#include "resources/resource_library.h"

namespace tavio {

namespace {

// The texts of the stages that repeat once per folder or per file.
bool IsRepeatingStage(const std::string& text, std::string* stage) {
    for (const int id : {109, 110}) {
        // An empty resource text would match every status as a prefix, so it is passed over.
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
    // Trimming comes before the replacement, so trailing line breaks do not survive as blanks.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string Megabytes(double bytes) {
    char buffer[32];
    // Counts 1024 * 1024 bytes to the megabyte: 1572864 gives "1.5".
    std::snprintf(buffer, sizeof buffer, "%.1f", bytes / 1024.0 / 1024.0);
    return buffer;
}

}  // namespace

std::string PlanLine(const PlanRow& row) {
    // Each field is escaped before joining, so a tab or line break inside a name cannot pass for a
    // separator.
    return EscapePlanField(row.src_dir) + "\t" + EscapePlanField(row.src_name) + "\t" +
           EscapePlanField(row.dst_dir) + "\t" + EscapePlanField(row.dst_name) + "\n";
}

std::string PlannedLine(const PlannedCopy& copy) {
    std::string line = PlanLine(copy.row);
    line.pop_back();
    line += "\t" + EscapePlanField(copy.what);
    for (const std::string& folder : copy.further)
        line += "\t" + EscapePlanField(folder);
    return line + "\n";
}

std::string ClockText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[32];
    // 3725 seconds give 1:02:05. Hours are not wrapped into days, so 100 hours read 100:00:00.
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return buffer;
}

TerminalObserver::TerminalObserver(bool interactive) : m_interactive(interactive) {}

void TerminalObserver::Print(const std::string& text) {
    ClearBar();
    WriteStream(Stream::kOutput, EscapeControlCharsKeepingLines(text) + "\n");
}

void TerminalObserver::PrintLine(const std::string& text) {
    Print(text);
}

// Returns to the first column and erases to the end of the line. The progress itself is kept, so
// the bar can be drawn again later.
void TerminalObserver::ClearBar() {
    if (!m_bar_shown) return;
    WriteStream(Stream::kOutput, "\r\x1b[K");
    m_bar_shown = false;
}

void TerminalObserver::DrawBar() {
    if (!m_interactive || m_progress.count == 0) return;
    const int columns = TerminalColumns(Stream::kOutput);
    char figures[160];
    std::snprintf(figures, sizeof figures, " %d/%d %3.0f%% %s/%s MB %s", m_progress.index,
                  m_progress.count, m_percent, Megabytes(m_progress.copied_bytes).c_str(),
                  Megabytes(m_progress.total_bytes).c_str(), ClockText(m_progress.elapsed).c_str());
    std::string tail = figures;
    if (m_progress.remaining >= 0)
        tail += FormatText(ResourceString(kTextTimeLeft), {ClockText(m_progress.remaining)});
    const int width = std::clamp(columns - 50, 10, 40);
    const int filled = std::clamp(static_cast<int>(m_percent / 100.0 * width + 0.5), 0, width);
    const std::string bar = "[" + std::string(filled, '#') + std::string(width - filled, '.') + "]";
    WriteStream(Stream::kOutput, "\r" + bar + tail + "\x1b[K");
    m_bar_shown = true;
    m_last_draw = std::chrono::steady_clock::now();
}

void TerminalObserver::SetStatusText(const std::string& text) {
    // Tested before the empty check, so that even an empty text uses up the flag and the following
    // status is shown.
    if (m_skip_next_status) {  // the copy status of a file: the bar (or its line) shows it
        m_skip_next_status = false;
        return;
    }
    if (text.empty()) return;
    std::string stage;
    if (IsRepeatingStage(text, &stage)) {
        if (m_interactive) {
            // One transient line, cut to the terminal's width.
            std::string line = EscapeControlChars(OneLine(text));
            const size_t columns = static_cast<size_t>(TerminalColumns(Stream::kOutput));
            // Counts bytes, not characters, and leaves the last column free so that the line does
            // not wrap; a carriage return could not take back a wrapped line.
            if (line.size() > columns - 1) line = line.substr(0, columns - 1);
            while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
                line.pop_back();  // no half characters at the cut
            // The loop removed the continuation bytes, so their lead byte must go too: alone it is
            // not valid UTF-8.
            if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0xC0) line.pop_back();
            WriteStream(Stream::kOutput, "\r" + line + "\x1b[K");
            // The transient line shares the bar's flag, so the next Print wipes it as well.
            m_bar_shown = true;
        } else if (stage != m_last_stage) {
            Print(OneLine(stage));
        }
        m_last_stage = stage;
        return;
    }
    // Forgetting the stage lets its heading appear again if it returns after another status.
    m_last_stage.clear();
    Print(text);  // the bar comes back with the next file
}

void TerminalObserver::OnFileStarted(const FileProgress& progress) {
    m_progress = progress;
    m_skip_next_status = true;
    if (m_interactive) {
        DrawBar();
    } else {
        Print("[" + std::to_string(progress.index + 1) + "/" + std::to_string(progress.count) +
              "] " + EscapeControlChars(progress.source) + " -> " +
              EscapeControlChars(progress.target));
    }
}

void TerminalObserver::SetGaugeTarget(double percent) {
    // Stored even when nothing is drawn, so the next DrawBar shows the current value.
    m_percent = percent;
    // Redraws at most about every 100 ms, and only while a live line is up: after a Print the bar
    // stays away until the next file starts.
    if (m_interactive && m_progress.count != 0 && m_bar_shown &&
        std::chrono::steady_clock::now() - m_last_draw > std::chrono::milliseconds(100))
        DrawBar();
}

void TerminalObserver::ShowPlan(const std::vector<PlanRow>& plan) {
    ClearBar();
    std::string text = ResourceString(142) + "\t" + ResourceString(143) + "\t" +
                       ResourceString(144) + "\t" + ResourceString(145) + "\n";
    for (const PlanRow& row : plan)
        text += PlanLine(row);
    text += ResourceString(kTextConfirmPrompt);
    WriteStream(Stream::kOutput, text);
    const auto line = ReadInputLine();
    if (!line) WriteStream(Stream::kOutput, "\n");
    const std::string answer = line.value_or("");
    const bool yes = answer == "y" || answer == "Y" || answer == "yes" || answer == "YES";
    if (m_answer) m_answer->store(yes ? 1 : 0);
}

void TerminalObserver::ReportFailure(const JobFailure& failure) {
    ++m_failures;
    ClearBar();
    WriteStream(Stream::kError, std::string("tavio-cli: ") + FailureStepName(failure.step) + ": " +
                                    EscapeControlChars(FailurePaths(failure)) + ": " +
                                    EscapeControlChars(failure.reason) + "\n");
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
