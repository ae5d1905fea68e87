#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

namespace tavio::test {

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value)
        : m_name(std::move(name)), m_old(GetEnvironment(m_name)) {
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(m_old); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value)
            SetEnvironment(m_name, *value);
        else
            UnsetEnvironment(m_name);
    }
    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace tavio::test
