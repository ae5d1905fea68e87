#pragma once

#include <cstdint>
#include <string>

namespace tavio {

// What the naming preview shows a pattern producing: a sample picture shot at `sample_time`
// ("SAMPLE00001.JPG" by "Maker" "Model", in a source folder named "DCIM"), with the day's
// counter and `run_time` for the %a codes.
struct NamingSample {
    std::int64_t sample_time = 0;
    std::int64_t run_time = 0;
    std::int32_t counter = 0;
};

// The status text of the naming preview (texts 135/136 to 139) for a folder pattern and a
// name pattern as typed: each is cleaned first (NormalizeFolder on the whole folder text,
// NormalizePattern on the name), then expanded with the sample values. `thumbnails` picks the
// heading of the thumbnail preview.
std::string NamingPreviewText(bool thumbnails, const std::string& folder_text,
                              const std::string& pattern_text, const NamingSample& sample);

}  // namespace tavio
