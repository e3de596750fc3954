/*
 * Formats durations by first cutting them to whole seconds, then splitting those with division and
 * remainder. Every duration format goes through WholeSeconds, so they share its handling of odd
 * input.
 */
#include "shell/TimeToString.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// Whole seconds, floored; negative and not-a-number durations count as none.
int64_t WholeSeconds(double time) {
    // Written as a negation because a comparison with not-a-number is false, which sends it here
    // along with zero and negatives.
    if (!(time > 0)) return 0;
    // Lies just below the int64_t maximum of about 9.22e18, so the cast cannot overflow; infinity
    // ends up here too.
    constexpr double kMax = 9.0e18;
    return time >= kMax ? static_cast<int64_t>(kMax) : static_cast<int64_t>(std::floor(time));
}

std::string TwoDigits(int64_t n) {
    char buffer[24];
    // Two is a minimum width: 5 gives "05" while 125 stays "125".
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(n));
    return buffer;
}

}  // namespace

std::string TimeToString::GetTimeStringMSFormat(double time) {
    const int64_t s = WholeSeconds(time);
    return TwoDigits(s / kMinute) + ":" + TwoDigits(s % kMinute);
}

std::string TimeToString::GetTimeStringHMSFormat(double time) {
    const int64_t s = WholeSeconds(time);
    // For 3725 seconds: 1 hour, then the remaining 125 / 60 = 2 minutes, then 5 seconds, so
    // "01:02:05".
    return TwoDigits(s / kHour) + ":" + TwoDigits(s % kHour / kMinute) + ":" +
           TwoDigits(s % kMinute);
}

std::string TimeToString::GetTimeStringDHFormat(double time) {
    const int64_t s = WholeSeconds(time);
    return std::to_string(s / kDay) + "d " + std::to_string(s % kDay / kHour) + "h";
}

std::string TimeToString::GetLongTimeString(double time) {
    // Exactly one day still reads "24:00:00". The unrounded time is compared, so 86400.5 already
    // gives "1d 0h".
    return time > static_cast<double>(kDay) ? GetTimeStringDHFormat(time)
                                            : GetTimeStringHMSFormat(time);
}

std::string TimeToString::GetMonthName(int mothID) {
    static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
    return mothID >= 0 && mothID < 12 ? kMonths[mothID] : "";
}
