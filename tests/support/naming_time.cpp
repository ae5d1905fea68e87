#include "support/naming_time.h"

#include <cstdlib>
#include <ctime>
#include <string_view>

namespace tavio::test {

void UseTokyoTime() {
    const char* zone = std::getenv("TZ");
    if (zone == nullptr || std::string_view(zone) != "Asia/Tokyo") {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
    }
}

std::int64_t TokyoSeconds(int year, int month, int day, int hour, int minute, int second) {
    // Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = std::int64_t{era} * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second - 9 * 3600;
}

}  // namespace tavio::test

#include <fstream>
#include <random>

namespace tavio::test {
namespace {

std::optional<std::string> GetVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void RestoreVariable(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

ScopedUserDirs::ScopedUserDirs(const std::string& userDirs)
    : m_oldHome(GetVariable("HOME")), m_oldConfig(GetVariable("XDG_CONFIG_HOME")) {
    std::random_device random;
    m_home = std::filesystem::temp_directory_path() /
             ("tavio_naming_home_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(m_home / ".config");
    std::ofstream(m_home / ".config" / "user-dirs.dirs") << userDirs;
    setenv("HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_home / ".config").c_str(), 1);
}

ScopedUserDirs::~ScopedUserDirs() {
    RestoreVariable("HOME", m_oldHome);
    RestoreVariable("XDG_CONFIG_HOME", m_oldConfig);
    std::error_code ignored;
    std::filesystem::remove_all(m_home, ignored);
}

}  // namespace tavio::test
