#pragma once

#include <optional>
#include <string>

namespace tavio {

// The process environment. Changing TZ takes effect on the next local-time conversion.
std::optional<std::string> GetEnvironment(const std::string& name);
void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);

}  // namespace tavio
