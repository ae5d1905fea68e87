#include "engine/job_texts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "resources/format_text.h"
#include "resources/resource_library.h"

namespace tavio {

namespace {

using I = std::int64_t;
constexpr double kMega = 1024.0 * 1024.0;

// Texts beside the designed ones, in their style.
constexpr const char* kImportedSkipText = "%d個の取り込み済みファイルをスキップしました\n";
constexpr const char* kDuplicateSkipText = "%d個の重複ファイルをスキップしました\n";
// What the skips of text 119 hold besides same-name clashes, each part only when it is not 0.
constexpr const char* kSkipsImportedPart = "取り込み済み%d個";
constexpr const char* kSkipsDuplicatePart = "重複%d個";
constexpr const char* kSkipsBreakdownText = "\nスキップのうち";
constexpr const char* kReplacedText = "\n同名の後のファイルに置き換えられたコピー%d個";
constexpr const char* kOtherFailuresText = "\nコピー以外の失敗:";

// A failed step as the line of other failures names it.
const char* StepWord(FailureStep step) {
    switch (step) {
        case FailureStep::kCopy:
            return "コピー";
        case FailureStep::kFurtherCopy:
            return "2番目以降の出力先へのコピー";
        case FailureStep::kDeletion:
            return "元ファイル削除";
        case FailureStep::kRotation:
            return "回転";
        case FailureStep::kThumbnail:
            return "サムネイル";
        case FailureStep::kFolderCreation:
            return "フォルダ作成";
        case FailureStep::kUnreadableSource:
            return "入力元の読み取り";
        case FailureStep::kMissingSource:
            return "入力元";
        case FailureStep::kExport:
            return "Lumex への引き渡し";
        case FailureStep::kVerification:
            return "コピーの照合";
        case FailureStep::kHistory:
            return "取り込み履歴";
        case FailureStep::kNotReplaced:
            return "上書き";
    }
    return "その他";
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
        text += kSkipsBreakdownText;
        if (c.imported_count != 0) text += FormatText(kSkipsImportedPart, {I{c.imported_count}});
        if (c.duplicate_count != 0)
            text += (c.imported_count != 0 ? " " : "") +
                    FormatText(kSkipsDuplicatePart, {I{c.duplicate_count}});
    }
    if (c.replaced_count != 0) text += FormatText(kReplacedText, {I{c.replaced_count}});
    return text;
}

std::string UncollectedText(const std::map<std::string, int>& uncollected) {
    if (uncollected.empty()) return {};
    std::vector<std::pair<std::string, int>> counts(uncollected.begin(), uncollected.end());
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text = "\n未収集: ";
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) text += ", ";
        text += counts[i].first + " " + std::to_string(counts[i].second) + "個";
    }
    return text;
}

std::string OtherFailuresText(const std::vector<FailureStep>& steps) {
    if (steps.empty()) return {};
    std::map<FailureStep, I> counts;
    for (const FailureStep step : steps)
        ++counts[step];
    std::string text = kOtherFailuresText;
    for (const auto& [step, count] : counts)
        text += FormatText(std::string(" ") + StepWord(step) + "%d個", {I{count}});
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
    if (c.imported_count != 0) text += FormatText(kImportedSkipText, {I{c.imported_count}});
    if (c.duplicate_count != 0) text += FormatText(kDuplicateSkipText, {I{c.duplicate_count}});
    if (c.skip_count != 0 && eject == 0) text += texts.Get(124);
    return text;
}

std::string StripName(const std::string& path) {
    if (path.size() <= 1) return {};
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tavio
