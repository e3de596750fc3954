/*
 * Converts Unix milliseconds to UTC text and back with the chrono calendar, independent of the
 * machine's time zone. Formatting first splits the time into fields; parsing takes digits at fixed
 * positions, checks their ranges and adds the parts up. The compact form keeps the milliseconds,
 * while the ISO form drops them.
 */
#include "server/UtcTime.h"

#include <chrono>
#include <cstdio>

namespace server {

namespace {

// Accepts digits alone, no sign or blank. The caller makes sure that at + count stays within the
// text.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The calendar fields of a Unix time in milliseconds, in UTC.
struct UtcFields {
    int year, month, day, hour, minute, second, millisecond;
};

UtcFields Fields(std::int64_t unixMs) {
    using namespace std::chrono;
    const sys_time<milliseconds> at{milliseconds(unixMs)};
    // Floor rounds down before 1970 too: -1 ms belongs to 1969-12-31 and leaves 23:59:59.999, not
    // a negative time of day.
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return {int(date.year()),
            int(unsigned(date.month())),
            int(unsigned(date.day())),
            int(time.hours().count()),
            int(time.minutes().count()),
            int(time.seconds().count()),
            int(time.subseconds().count())};
}

}  // namespace

std::string UtcTime::Iso8601(std::int64_t unixMs) {
    const UtcFields f = Fields(unixMs);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return text;
}

std::string UtcTime::CompactDigits(std::int64_t unixMs) {
    const UtcFields f = Fields(unixMs);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second, f.millisecond);
    return text;
}

std::optional<std::int64_t> UtcTime::FromCompactDigits(std::string_view digits) {
    using namespace std::chrono;
    // Comes first because Digits indexes the text without a bounds check.
    if (digits.size() != 17) return std::nullopt;
    const auto year = Digits(digits, 0, 4), month = Digits(digits, 4, 2),
               day = Digits(digits, 6, 2), hour = Digits(digits, 8, 2),
               minute = Digits(digits, 10, 2), second = Digits(digits, 12, 2),
               milli = Digits(digits, 14, 3);
    if (!year || !month || !day || !hour || !minute || !second || !milli) return std::nullopt;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                              std::chrono::day(unsigned(*day))};
    // The date check knows month lengths and leap years: 20250229 is refused here, where sys_days
    // would turn it into 1 March.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    const auto at =
        sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second) + milliseconds(*milli);
    // For 19700102000000001 this gives one day and one millisecond, 86400001.
    return duration_cast<milliseconds>(at.time_since_epoch()).count();
}

}  // namespace server
