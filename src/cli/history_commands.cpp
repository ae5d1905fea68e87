#include "cli/history_commands.h"

#include <cerrno>
#include <cstdio>

#include "naming/escaped_text.h"
#include "platform/error_text.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "platform/local_time.h"
#include "platform/terminal.h"

namespace tavio {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitDamaged = 1;
constexpr int kExitUnreadable = 2;

std::string TimeText(std::int64_t seconds) {
    const std::optional<LocalTime> t = seconds > 0 ? ToLocalTime(seconds) : std::nullopt;
    if (!t) return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day,
                  t->hour, t->minute, t->second);
    return buffer;
}

int ReadFailed(const std::string& path, const std::string& error) {
    WriteStream(Stream::kError, EscapeControlChars("tavio-cli: the import history " + path +
                                                   " cannot be read: " + error) +
                                    "\n");
    return kExitUnreadable;
}

// Opens an existing history; false (said on stderr) when it cannot be read. A missing one
// stays closed; `missing` tells it apart from one whose folder cannot be looked into.
bool OpenExisting(ImportHistory& history, const std::string& path, bool* missing) {
    const FileStatus st = ReadFileStatus(path);
    *missing = !st.exists && st.error == ENOENT;
    if (*missing) return true;
    if (!st.exists) {
        ReadFailed(path, SystemErrorText(st.error));
        return false;
    }
    std::string error;
    if (history.Open(path, &error)) return true;
    ReadFailed(path, error);
    return false;
}

}  // namespace

std::string HistoryLine(const ImportRecord& r) {
    std::string line = TimeText(r.imported_at) + "\t" + TimeText(r.shot_time) + "\t" +
                       std::to_string(r.size) + "\t" + EscapePlanField(r.source) + "\t" +
                       EscapePlanField(r.volume_label) + "\t" + r.hash.Hex();
    for (const ImportTarget& t : r.targets)
        line += "\t" + EscapePlanField(t.path);
    return line + "\n";
}

int PrintHistory(const std::string& path) {
    ImportHistory history;
    bool missing = false;
    if (!OpenExisting(history, path, &missing)) return kExitUnreadable;
    if (!history.IsOpen()) return kExitOk;
    std::string error;
    const bool ok = history.ForEach(
        [](const ImportRecord& r) {
            WriteStream(Stream::kOutput, HistoryLine(r));
            return true;
        },
        &error);
    return ok ? kExitOk : ReadFailed(path, error);
}

int VerifyHistory(const std::string& path) {
    ImportHistory history;
    bool missing = false;
    if (!OpenExisting(history, path, &missing)) return kExitUnreadable;
    // Without a history nothing can be verified: a check that found nothing is no all-clear.
    if (missing) {
        WriteStream(Stream::kError,
                    EscapeControlChars("tavio-cli: there is no import history at " + path) + "\n");
        return kExitUnreadable;
    }
    int checked = 0;
    int bad = 0;
    std::string error;
    if (history.IsOpen() &&
        !history.ForEach(
            [&](const ImportRecord& r) {
                for (const ImportTarget& t : r.targets) {
                    ++checked;
                    const char* state = nullptr;
                    if (!PathExists(t.path)) {
                        state = "missing";
                    } else if (const std::optional<ContentHash> h = HashFile(t.path); !h) {
                        state = "unreadable";
                    } else if (!(*h == t.hash)) {
                        state = "changed";
                    }
                    if (state) {
                        ++bad;
                        WriteStream(Stream::kOutput,
                                    std::string(state) + "\t" + EscapePlanField(t.path) + "\n");
                    }
                }
                return true;
            },
            &error))
        return ReadFailed(path, error);
    WriteStream(Stream::kOutput, std::to_string(checked) + " copies checked, " +
                                     std::to_string(bad) + " missing or changed\n");
    return bad == 0 ? kExitOk : kExitDamaged;
}

}  // namespace tavio
