#include "platform/environment.h"

#include <stdlib.h>
#include <time.h>

namespace tavio {

std::optional<std::string> GetEnvironment(const std::string& name) {
    const char* value = getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

void SetEnvironment(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
    if (name == "TZ") tzset();
}

void UnsetEnvironment(const std::string& name) {
    unsetenv(name.c_str());
    if (name == "TZ") tzset();
}

}  // namespace tavio
