#include "naming/pattern.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/local_time.h"
#include "platform/user_dirs.h"

namespace tavio {
namespace {

// Entry 0 is the text of a time that cannot be converted.
constexpr std::array<std::string_view, 8> kWeekdayNames = {"",    "Sun", "Mon", "Tue",
                                                           "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 8> kWeekdayKanji = {"",   "日", "月", "火",
                                                           "水", "木", "金", "土"};

// printf's "%0*d" for the widths names use (the sign counted in the width): zero-padded to at
// least `width` characters, never cut, sign kept. Written by hand because every file's name
// takes several, and printf's parsing of its format was a tenth of a naming pass.
void AppendNumber(std::string& out, long long value, int width) {
    const bool negative = value < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                  : static_cast<unsigned long long>(value);
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int count = static_cast<int>(end - digits) + (negative ? 1 : 0);
    if (negative) out.push_back('-');
    if (width > count) out.append(static_cast<std::size_t>(width - count), '0');
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendLower(std::string& out, std::string_view text) {
    for (char c : text)
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}

void AppendUpper(std::string& out, std::string_view text) {
    for (char c : text)
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

// The year of the Japanese era: Showa from 1926, Heisei from 1989 (later years still count
// from 1989).
int EraYear(int year) {
    if (year < 1926) return 0;
    if (year < 1989) return year - 1925;
    return year - 1988;
}

// A time converted at most once, on first use, so a pattern with many date codes does not
// convert the same value again and again.
class LazyLocalTime {
public:
    explicit LazyLocalTime(std::int64_t time) : m_time(time) {}
    explicit LazyLocalTime(const LocalTime& clock) : m_converted(true), m_local(clock) {}
    const std::optional<LocalTime>& Get() {
        if (!m_converted) {
            m_local = ToLocalTime(m_time);
            m_converted = true;
        }
        return m_local;
    }

private:
    std::int64_t m_time = 0;
    bool m_converted = false;
    std::optional<LocalTime> m_local;
};

void AppendCode(char code, std::string& out, LazyLocalTime& time, std::string_view originalName,
                std::string_view maker, std::string_view model, std::string_view extension,
                std::int32_t counter) {
    switch (code) {
        case 'Y':
            if (const auto& t = time.Get()) {
                AppendNumber(out, t->year, 4);
            } else {
                out += "0000";
            }
            break;
        case 'y':
            if (const auto& t = time.Get()) {
                AppendNumber(out, t->year % 100, 2);
            } else {
                out += "00";
            }
            break;
        case 'm':
            if (const auto& t = time.Get()) {
                AppendNumber(out, t->month, 2);
            } else {
                out += "00";
            }
            break;
        case 'd':
            if (const auto& t = time.Get()) {
                AppendNumber(out, t->day, 2);
            } else {
                out += "00";
            }
            break;
        case 'H':
            if (const auto& t = time.Get()) {
                AppendNumber(out, t->hour, 2);
            } else {
                out += "-1";
            }
            break;
        case 'M':
            if (const auto& t = time.Get()) {
                AppendNumber(out, t->minute, 2);
            } else {
                out += "-1";
            }
            break;
        case 'S':
            if (const auto& t = time.Get()) {
                AppendNumber(out, t->second, 2);
            } else {
                out += "-1";
            }
            break;
        case 'w':
            if (const auto& t = time.Get()) out += kWeekdayNames[t->weekday + 1];
            break;
        case 'W':
            if (const auto& t = time.Get()) out += kWeekdayKanji[t->weekday + 1];
            break;
        case 'g':
            if (const auto& t = time.Get()) {
                AppendNumber(out, EraYear(t->year), 2);
            } else {
                out += "00";
            }
            break;
        case 'k':
            out += maker;
            break;
        case 'l':
            out += model;
            break;
        case 'o':
            out += originalName;
            break;
        case 'p':
            out += PicturesFolder();
            break;
        case 'e':
            AppendLower(out, extension);
            break;
        case 'E':
            AppendUpper(out, extension);
            break;
        case 'c':
            AppendNumber(out, counter, 3);
            break;
        case '%':
            out += '%';
            break;
        default:
            out += '%';
            out += code;
            break;
    }
}

}  // namespace

void ExpandCode(char code, std::string& out, std::int64_t time, std::string_view originalName,
                std::string_view maker, std::string_view model, std::string_view extension,
                std::int32_t counter) {
    LazyLocalTime local(time);
    AppendCode(code, out, local, originalName, maker, model, extension, counter);
}

namespace {

void Expand(std::string& out, LazyLocalTime& shot, std::string_view pattern, std::int64_t runTime,
            std::string_view suffixExtension, std::string_view originalName, std::string_view maker,
            std::string_view model, std::string_view extension, std::int32_t counter) {
    // Built aside: `out` may be the very string one of the views looks at.
    std::string result;
    result.reserve(pattern.size() + suffixExtension.size() + 32);
    LazyLocalTime run(runTime);
    const std::size_t length = pattern.size();
    for (std::size_t i = 0; i < length; ++i) {
        const char c = pattern[i];
        if (c != '%') {
            result += c;
            continue;
        }
        if (i + 1 >= length) break;  // a trailing "%" is dropped
        const char code = pattern[++i];
        if (code == 'a') {
            if (i + 1 >= length) break;  // so is a trailing "%a"
            AppendCode(pattern[++i], result, run, {}, maker, model, extension, counter);
        } else {
            AppendCode(code, result, shot, originalName, maker, model, extension, counter);
        }
    }
    if (!suffixExtension.empty()) {
        result += '.';
        result += suffixExtension;
    }
    out = std::move(result);
}

}  // namespace

void ExpandPattern(std::string& out, std::int64_t shotTime, std::string_view pattern,
                   std::int64_t runTime, std::string_view suffixExtension,
                   std::string_view originalName, std::string_view maker, std::string_view model,
                   std::string_view extension, std::int32_t counter) {
    LazyLocalTime shot(shotTime);
    Expand(out, shot, pattern, runTime, suffixExtension, originalName, maker, model, extension,
           counter);
}

void ExpandPattern(std::string& out, const LocalTime& shotClock, std::string_view pattern,
                   std::int64_t runTime, std::string_view suffixExtension,
                   std::string_view originalName, std::string_view maker, std::string_view model,
                   std::string_view extension, std::int32_t counter) {
    LazyLocalTime shot(shotClock);
    Expand(out, shot, pattern, runTime, suffixExtension, originalName, maker, model, extension,
           counter);
}

int YearOf(std::int64_t time) {
    const auto local = ToLocalTime(time);
    return local ? local->year : 0;
}

int WeekdayIndex(std::int64_t time) {
    const auto local = ToLocalTime(time);
    return local ? local->weekday + 1 : 0;
}

}  // namespace tavio
