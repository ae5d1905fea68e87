#include "support/job_recorder.h"

#include <cstdio>

namespace tavio::test {

void JobRecorder::Add(std::string line) {
    if (on_line) on_line(line);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(std::move(line));
}

void JobRecorder::SetGaugeTarget(double percent) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "gauge %.1f", percent);
    Add(buffer);
}

void JobRecorder::AddStripEntry(const StripEntry& entry) {
    static const char* const kKinds[] = {"skip", "file", "picture", "load error"};
    Add(std::string("strip ") + kKinds[static_cast<int>(entry.kind)] + " " + entry.text + " h" +
        std::to_string(entry.height));
    strip.push_back(entry);
}

void JobRecorder::SetLamp(int index, int value) {
    Add("lamp " + std::to_string(index) + "=" + std::to_string(value));
}

void JobRecorder::AddScenePicture(const ScenePicture& picture) {
    Add("scene picture " + std::to_string(picture.picture.width) + "x" +
        std::to_string(picture.picture.height));
    scenes.push_back(picture);
}

void JobRecorder::OnFileStarted(const FileProgress& progress) {
    Add("file " + std::to_string(progress.index) + "/" + std::to_string(progress.count));
    if (on_file) on_file(progress);
}

void JobRecorder::ShowPlan(const std::vector<PlanRow>& rows) {
    plan = rows;
    Add("plan " + std::to_string(rows.size()) + " answer " + std::to_string(answer.load()));
    answer = confirm_answer;
}

void JobRecorder::ReportFailure(const JobFailure& failure) {
    Add(std::string("failure ") + FailureStepName(failure.step) + ": " + FailurePaths(failure) +
        ": " + failure.reason);
    failures.push_back(failure);
}

void JobRecorder::ShowMessage(const std::string& text, MessageIcon icon) {
    static const char* const kIcons[] = {"error", "warning", "information"};
    Add(std::string("message ") + kIcons[static_cast<int>(icon)] + ": " + text);
}

void JobRecorder::Blink(const std::string& message, int times) {
    Add("blink " + std::to_string(times) + ": " + message);
}

std::vector<std::string> JobRecorder::Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::vector<std::string> JobRecorder::With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : Lines())
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

int JobRecorder::Find(const std::string& line, bool prefix) const {
    const auto lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (prefix ? lines[i].compare(0, line.size(), line) == 0 : lines[i] == line)
            return static_cast<int>(i);
    return -1;
}

}  // namespace tavio::test
