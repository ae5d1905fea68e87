#include "naming/date_text.h"

#include <array>
#include <string>

#include "naming/name_text.h"

namespace tavio {
namespace {

// Reads exactly `width` decimal digits at `at`; nothing when one of them is no digit.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t width) {
    if (text.size() < at + width) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += width;
    return value;
}

bool Take(std::string_view text, std::size_t& at, std::string_view choices) {
    if (at < text.size() && choices.find(text[at]) != std::string_view::npos) {
        ++at;
        return true;
    }
    return false;
}

// The same ranges as an EXIF date's; nothing for the all-zero "unknown" date.
std::optional<LocalTime> InRange(LocalTime t) {
    if (t.year == 0 && t.month == 0 && t.day == 0 && t.hour == 0 && t.minute == 0 &&
        t.second == 0) {
        return std::nullopt;
    }
    return ClampToExifRanges(t);
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0' || text.back() == '\n' ||
                             text.back() == '\r' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// "+HH:MM", "+HHMM" or "+HH" at `at`, up to the text's end: seconds east of UTC.
std::optional<std::int32_t> Offset(std::string_view text, std::size_t& at) {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    const bool west = text[at++] == '-';
    const auto hours = Digits(text, at, 2);
    if (!hours || *hours > 14) return std::nullopt;
    int minutes = 0;
    if (at < text.size()) {
        Take(text, at, ":");
        const auto m = Digits(text, at, 2);
        if (!m || *m > 59) return std::nullopt;
        minutes = *m;
    }
    const std::int32_t offset = (*hours * 60 + minutes) * 60;
    return west ? -offset : offset;
}

}  // namespace

std::optional<std::int32_t> ParseZoneOffset(std::string_view text) {
    text = TrimEnd(text);
    std::size_t at = 0;
    const auto offset = Offset(text, at);
    if (!offset || at != text.size()) return std::nullopt;
    return offset;
}

std::optional<DateText> ParseDateText(std::string_view text) {
    text = TrimEnd(text);
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    LocalTime t;
    const auto year = Digits(text, at, 4);
    if (!year || !Take(text, at, "-:/")) return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || !Take(text, at, "-:/")) return std::nullopt;
    const auto day = Digits(text, at, 2);
    if (!day || !Take(text, at, "T ")) return std::nullopt;
    const auto hour = Digits(text, at, 2);
    if (!hour || !Take(text, at, ":")) return std::nullopt;
    const auto minute = Digits(text, at, 2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (Take(text, at, ":")) {
        const auto s = Digits(text, at, 2);
        if (!s) return std::nullopt;
        second = *s;
        if (Take(text, at, ".,")) {
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
        }
    }
    t.year = *year;
    t.month = *month;
    t.day = *day;
    t.hour = *hour;
    t.minute = *minute;
    t.second = second;
    const auto fields = InRange(t);
    if (!fields) return std::nullopt;

    DateText date;
    date.fields = *fields;
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at == text.size()) return date;
    if (Take(text, at, "Z")) {
        date.zone = DateText::kUtc;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const bool west = text[at] == '-';
        const auto offset = Offset(text, at);
        if (!offset) return std::nullopt;
        if (*offset == 0 && west) {
            date.zone = DateText::kUtc;
        } else {
            date.zone = DateText::kOffset;
            date.offset_seconds = *offset;
        }
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    return date;
}

std::optional<DateText> ParseCtimeText(std::string_view text) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    text = TrimEnd(text);
    // "Mon Mar 10 15:04:43 2003": 24 characters, the day possibly blank-padded.
    if (text.size() != 24 || text[3] != ' ' || text[7] != ' ') return std::nullopt;
    LocalTime t;
    // Cameras write the names in any letter case ("MON SEP 10 20:52:00 2012").
    const std::string month = UpperAscii(text.substr(4, 3));
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        if (month == kMonths[m]) t.month = static_cast<int>(m) + 1;
    }
    if (t.month == 0) return std::nullopt;
    std::size_t at = 8;
    if (text[at] == ' ') ++at;
    const auto day = Digits(text, at, 10 - at);
    at = 11;
    const auto hour = Digits(text, at, 2);
    if (!day || !hour || !Take(text, at, ":")) return std::nullopt;
    const auto minute = Digits(text, at, 2);
    if (!minute || !Take(text, at, ":")) return std::nullopt;
    const auto second = Digits(text, at, 2);
    if (!second || !Take(text, at, " ")) return std::nullopt;
    const auto year = Digits(text, at, 4);
    if (!year) return std::nullopt;
    t.year = *year;
    t.day = *day;
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;
    const auto fields = InRange(t);
    if (!fields) return std::nullopt;
    DateText date;
    date.fields = *fields;
    return date;
}

std::optional<ShotTime> ToShotTime(const DateText& date) {
    switch (date.zone) {
        case DateText::kOffset:
            return OffsetShotTime(date.fields, date.offset_seconds);
        case DateText::kUtc: {
            const auto instant = FromUtcTime(date.fields);
            if (!instant) return std::nullopt;
            return UtcShotTime(*instant);
        }
        case DateText::kNoZone:
            break;
    }
    return WallClockShotTime(date.fields);
}

}  // namespace tavio
