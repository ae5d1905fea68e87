#include "engine/job_texts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "resources/format_text.h"
#include "resources/own_texts.h"
#include "resources/resource_library.h"

namespace tavio {

namespace {

using I = std::int64_t;
constexpr double kMega = 1024.0 * 1024.0;

// The text that names a failed step in the line of other failures.
int StepWordText(FailureStep step) {
    switch (step) {
        case FailureStep::kCopy:
            return kTextStepWordCopy;
        case FailureStep::kFurtherCopy:
            return kTextStepWordFurtherCopy;
        case FailureStep::kDeletion:
            return kTextStepWordDeletion;
        case FailureStep::kRotation:
            return kTextStepWordRotation;
        case FailureStep::kThumbnail:
            return kTextStepWordThumbnail;
        case FailureStep::kFolderCreation:
            return kTextStepWordFolderCreation;
        case FailureStep::kUnreadableSource:
            return kTextStepWordUnreadableSource;
        case FailureStep::kMissingSource:
            return kTextStepWordMissingSource;
        case FailureStep::kExport:
            return kTextStepWordExport;
        case FailureStep::kVerification:
            return kTextStepWordVerification;
        case FailureStep::kHistory:
            return kTextStepWordHistory;
        case FailureStep::kNotReplaced:
            return kTextStepWordNotReplaced;
    }
    return kTextStepWordOther;
}

// Hours (modulo 24), minutes and seconds of a duration in seconds.
std::vector<TextArg> Clock(std::int64_t seconds, std::vector<TextArg> before = {}) {
    if (seconds < 0) seconds = 0;
    before.insert(before.end(),
                  {I{(seconds / 3600) % 24}, I{(seconds / 60) % 60}, I{seconds % 60}});
    return before;
}

}  // namespace

std::string CountText(int index, int count) {
    return FormatText("%4d/\n%4d", {I{index}, I{count}});
}

std::int64_t RemainingSeconds(std::int64_t elapsed, double copied_bytes, double total_bytes) {
    if (copied_bytes == 0) return -1;
    const auto remaining =
        static_cast<std::int64_t>(elapsed / copied_bytes * total_bytes) - elapsed;
    return remaining >= 0 ? remaining : -1;
}

std::string CopyStatusText(const TextTable& texts, const std::string& source,
                           const std::string& target, double copied_bytes, double total_bytes,
                           std::int64_t elapsed, std::int64_t remaining) {
    std::string text =
        FormatText(texts.Get(115),
                   Clock(elapsed, {source, target, copied_bytes / kMega, total_bytes / kMega}));
    if (remaining >= 0) text += FormatText(texts.Get(116), Clock(remaining));
    return text;
}

std::string SkipStatusText(const TextTable& texts, const std::string& source,
                           const std::string& target) {
    return FormatText(texts.Get(114), {source, target});
}

std::string SummaryText(const TextTable& texts, const JobCounters& c, double copied_bytes,
                        std::int64_t elapsed) {
    std::string text =
        FormatText(texts.Get(117),
                   Clock(elapsed, {I{c.copied_count}, I{c.deleted_count}, I{c.thumb_count},
                                   I{c.rotated_count}, I{c.error_count}, copied_bytes / kMega}));
    if (c.serial_count != 0 || c.thumb_serial_count != 0)
        text += FormatText(texts.Get(118), {I{c.serial_count}, I{c.thumb_serial_count}});
    if (c.skip_count != 0) text += FormatText(texts.Get(119), {I{c.skip_count}});
    if (c.imported_count != 0 || c.duplicate_count != 0) {
        // What the skips of text 119 hold besides same-name clashes, each part only when it is
        // not 0.
        text += texts.Get(kTextSkipsBreakdown);
        if (c.imported_count != 0)
            text += FormatText(texts.Get(kTextSkipsImported), {I{c.imported_count}});
        if (c.duplicate_count != 0)
            text += (c.imported_count != 0 ? " " : "") +
                    FormatText(texts.Get(kTextSkipsDuplicate), {I{c.duplicate_count}});
    }
    if (c.replaced_count != 0)
        text += FormatText(texts.Get(kTextReplacedCopies), {I{c.replaced_count}});
    return text;
}

std::string UncollectedText(const TextTable& texts, const std::map<std::string, int>& uncollected) {
    if (uncollected.empty()) return {};
    std::vector<std::pair<std::string, int>> counts(uncollected.begin(), uncollected.end());
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text = texts.Get(kTextUncollected);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) text += ", ";
        text += FormatText(texts.Get(kTextUncollectedKind), {counts[i].first, I{counts[i].second}});
    }
    return text;
}

std::string OtherFailuresText(const TextTable& texts, const std::vector<FailureStep>& steps) {
    if (steps.empty()) return {};
    std::map<FailureStep, I> counts;
    for (const FailureStep step : steps)
        ++counts[step];
    std::string text = texts.Get(kTextOtherFailures);
    bool first = true;
    for (const auto& [step, count] : counts) {
        if (!first) text += texts.Get(kTextOtherFailureSeparator);
        first = false;
        text +=
            FormatText(texts.Get(kTextOtherFailureKind), {texts.Get(StepWordText(step)), I{count}});
    }
    return text;
}

std::string FinalMessageText(const TextTable& texts, const JobCounters& c, double written_bytes,
                             std::int64_t elapsed, int eject) {
    if (CopiedAnything(c)) {
        std::string text = FormatText(texts.Get(120), Clock(elapsed, {written_bytes / kMega}));
        if (eject == 0) text += texts.Get(121);
        return text;
    }
    std::string text = texts.Get(122);
    const unsigned other = c.imported_count + c.duplicate_count;
    const unsigned same_name = c.skip_count - std::min(other, c.skip_count);
    if (same_name != 0) text += FormatText(texts.Get(123), {I{same_name}});
    if (c.imported_count != 0)
        text += FormatText(texts.Get(kTextImportedSkips), {I{c.imported_count}});
    if (c.duplicate_count != 0)
        text += FormatText(texts.Get(kTextDuplicateSkips), {I{c.duplicate_count}});
    if (c.skip_count != 0 && eject == 0) text += texts.Get(124);
    return text;
}

std::string StripName(const std::string& path) {
    if (path.size() <= 1) return {};
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tavio
