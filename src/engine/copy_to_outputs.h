#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/protected_files.h"
#include "platform/file_copy.h"
#include "platform/sleep.h"

namespace tavio {

class JobReport;
class NameLookup;

// What the copies of one file came to.
struct OutputCopies {
    bool copied = false;                   // every copy is in place
    std::vector<FileIdentity> identities;  // of the copies in place
    // For each copy asked for, the file this job wrote there; nothing where it failed or where
    // the same content was there already.
    std::vector<std::optional<FileIdentity>> written;
};

// Copies `source` to each of `copies`: the first under its (clash-resolved) target with the
// options `first`, the others (output folders 2 to 16) sharing their abandon and write-back.
// Unless `overwrite`, a file of other content already in a further folder is never replaced
// (it may be the only copy of another photo); one of the same content already is the copy. Nor
// does `overwrite` replace a file that `names` keeps as the copy of a photo whose original was
// deleted. Each failure is reported; once the copy is abandoned, no further copy is tried. Every
// copy goes through the disk of `first`, and waits between retries through `wait`.
OutputCopies CopyToEveryOutput(const std::string& source, const std::vector<std::string>& copies,
                               const CopyOptions& first, bool overwrite, const Sleeper& wait,
                               JobReport& report, const NameLookup* names = nullptr);

// The same for copies into output folders 2 to 16 alone, with the options `options`.
OutputCopies CopyToFurtherOutputs(const std::string& source, const std::vector<std::string>& copies,
                                  const CopyOptions& options, bool overwrite, const Sleeper& wait,
                                  JobReport& report, const NameLookup* names = nullptr);

}  // namespace tavio
