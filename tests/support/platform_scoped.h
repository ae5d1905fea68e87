#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/temp_folder.h"

namespace tavio::test {

// A fresh temporary folder, removed with everything in it at the end of the scope.
class TempFolder {
public:
    TempFolder() : m_path(MakeTemporaryFolder("tavio_test_").value_or(std::string())) {}
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !m_path.empty(); }
    // The folder without trailing "/".
    const std::string& path() const { return m_path; }
    // path() + "/" + relative.
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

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
