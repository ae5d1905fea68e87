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
    TempFolder() : path_(MakeTemporaryFolder("tavio_test_").value_or(std::string())) {}
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    // The folder without trailing "/".
    const std::string& path() const { return path_; }
    // path() + "/" + relative.
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value)
        : name_(std::move(name)), old_(GetEnvironment(name_)) {
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value)
            SetEnvironment(name_, *value);
        else
            UnsetEnvironment(name_);
    }
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace tavio::test
