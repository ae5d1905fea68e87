#include "naming/naming_preview.h"

#include <optional>

#include "naming/normalize.h"
#include "naming/pattern.h"
#include "platform/local_time.h"
#include "resources/format_text.h"
#include "resources/resource_library.h"

namespace tavio {

namespace {

// The sample picture's file name without extension, and the own name of its folder (what a
// folder pattern's %o gives in a job).
constexpr const char* kSampleName = "SAMPLE00001";
constexpr const char* kSampleFolderName = "DCIM";
constexpr const char* kSampleMaker = "Maker";
constexpr const char* kSampleModel = "Model";
constexpr const char* kSampleExtension = "JPG";

}  // namespace

std::string NamingPreviewText(bool thumbnails, const std::string& folder_text,
                              const std::string& pattern_text, const NamingSample& sample) {
    std::string folder_pattern = folder_text;
    NormalizeFolder(folder_pattern);
    std::string name_pattern = pattern_text;
    NormalizePattern(name_pattern);

    std::string name;
    ExpandPattern(name, sample.sample_time, name_pattern, sample.run_time, kSampleExtension,
                  kSampleName, kSampleMaker, kSampleModel, kSampleExtension, sample.counter);
    std::string folder;
    ExpandPattern(folder, sample.sample_time, folder_pattern, sample.run_time, "",
                  kSampleFolderName, kSampleMaker, kSampleModel, kSampleExtension, sample.counter);

    // A time that cannot be converted shows 0 for the date and -1 for the clock.
    const std::optional<LocalTime> t = ToLocalTime(sample.sample_time);
    using I = std::int64_t;
    const std::string when = FormatText(
        ResourceString(137), {I{t ? t->year : 0}, I{t ? t->month : 0}, I{t ? t->day : 0},
                              I{t ? t->hour : -1}, I{t ? t->minute : -1}, I{t ? t->second : -1}});
    return ResourceString(thumbnails ? 135 : 136) + when +
           FormatText(ResourceString(138), {folder}) + FormatText(ResourceString(139), {name});
}

}  // namespace tavio
