#pragma once

#include <cstdint>

namespace tavio::test {

// Local-time tests run in Asia/Tokyo (UTC+9, no daylight saving), as ctest sets TZ; this
// sets it too when the test program is started by hand.
void UseTokyoTime();

// Seconds since 1970 of a calendar date and time in Tokyo, computed without the C library.
std::int64_t TokyoSeconds(int year, int month, int day, int hour, int minute, int second);

}  // namespace tavio::test

#include <filesystem>
#include <optional>
#include <string>

namespace tavio::test {

// A temporary home folder whose .config/user-dirs.dirs holds `userDirs`, with HOME and
// XDG_CONFIG_HOME pointing at it until the object goes.
class ScopedUserDirs {
public:
    explicit ScopedUserDirs(const std::string& userDirs);
    ~ScopedUserDirs();
    ScopedUserDirs(const ScopedUserDirs&) = delete;
    ScopedUserDirs& operator=(const ScopedUserDirs&) = delete;
    std::string home() const { return m_home.string(); }

private:
    std::filesystem::path m_home;
    std::optional<std::string> m_oldHome;
    std::optional<std::string> m_oldConfig;
};

}  // namespace tavio::test
