#pragma once

#include <string>

namespace tavio {

struct JobSettings;

// What a job must not start with, checked by both front ends when a job starts, once the
// settings are complete (Tavio.ini, the command line, the window's controls): a folder that is
// not an absolute path (a Windows path such as "C:\Photos\" would name a folder below the
// current one) or that has a part "." or "..", a file naming pattern with such a part (it would
// write beside or above the output folder), and a serial-number separator holding "/". The source
// folders count only when the job takes its sources from them (`manual_sources`). Answers the
// message that names the first such setting, empty when there is none. The settings are
// checked as cleaned for the job; given the settings as the user typed them (`typed`, before
// the cleaning added its "/"), a folder is quoted as typed.
std::string JobStartProblem(const JobSettings& settings, bool manual_sources,
                            const JobSettings* typed = nullptr);

}  // namespace tavio
