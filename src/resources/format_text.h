#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tavio {

// One value for a message text's % conversion.
using TextArg = std::variant<std::int64_t, double, std::string>;

// Fills a message text of the text table ("%d", "%02d", "%4d", "%3.1lf", "%s", "%c", "%%") with
// typed values, in order. The texts come from a resource module that may be replaced, so no
// C format function ever sees them: a conversion whose value is missing or of another type
// gives nothing, and unknown conversions are copied as they stand.
std::string FormatText(const std::string& format, const std::vector<TextArg>& args);

}  // namespace tavio
