#pragma once

#include <string>

#include "history/import_history.h"

namespace tavio {

// One line of --history: import time, shooting time (local, "YYYY-MM-DD HH:MM:SS", "-" when
// unknown), size in bytes, source path, card label, content hash, then every target path;
// tab-separated, each field escaped as the plan's are.
std::string HistoryLine(const ImportRecord& record);

// --history: every import of the history at `path`, newest first. Exit status 0, or 2 when the
// history cannot be read (said on stderr). A missing history is an empty one.
int PrintHistory(const std::string& path);

// --verify-history: checks that every recorded target still exists with its recorded content.
// Prints "missing", "changed" or "unreadable", a tab and the path for each one that does not,
// then a count line. Exit status 0 when every target is whole, 1 when one is not, 2 when the
// history is missing or cannot be read (said on stderr).
int VerifyHistory(const std::string& path);

}  // namespace tavio
