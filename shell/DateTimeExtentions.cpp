/*
 * Works out ages, weekends and workdays from calendar dates, and turns elapsed time into a rough
 * English phrase. The overloads without a reference time read the system clock and pass it to the
 * full versions.
 */
#include "shell/DateTimeExtentions.h"

using namespace std::chrono;

namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

std::string Plural(int64_t count, const char* unit) {
    return std::to_string(count) + " " + unit + " ago";
}

}  // namespace

// Born 15 June 2000 and asked on 14 June 2024, the year difference is 24, but the birthday is
// still ahead, so the age is 23. Someone born on 29 February turns a year older on 1 March in
// common years.
int DateTimeExtentions::CalculateAge(Date dateTime, Date today) {
    int age = static_cast<int>(today.year()) - static_cast<int>(dateTime.year());
    const bool birthdayAhead = today.month() < dateTime.month() ||
                               (today.month() == dateTime.month() && today.day() < dateTime.day());
    return birthdayAhead ? age - 1 : age;
}

int DateTimeExtentions::CalculateAge(Date dateTime) {
    return CalculateAge(dateTime, Today());
}

bool DateTimeExtentions::IsWeekend(Date date) {
    const weekday day{sys_days(date)};
    return day == Saturday || day == Sunday;
}

bool DateTimeExtentions::WorkingDay(Date date) {
    return !IsWeekend(date);
}

DateTimeExtentions::Date DateTimeExtentions::NextWorkday(Date date) {
    // Counting in sys_days lets the step cross month and year ends correctly. Saturday moves two
    // days, Sunday one.
    sys_days day = date;
    while (IsWeekend(day)) day += days{1};
    return day;
}

// The tests run from shortest to longest, and each relies on the earlier ones having returned.
// Partial units are cut off, so 119 seconds is still "a minute ago" and 59 days is 59 / 30 = 1,
// "one month ago".
std::string DateTimeExtentions::ToReadableTime(Moment value, Moment now) {
    const int64_t s = now > value ? duration_cast<seconds>(now - value).count() : 0;
    const int64_t wholeDays = s / kDay;
    if (s < kMinute) return s == 1 ? "one second ago" : Plural(s, "seconds");
    if (s < 2 * kMinute) return "a minute ago";
    if (s < 45 * kMinute) return Plural(s % kHour / kMinute, "minutes");
    if (s < 90 * kMinute) return "an hour ago";
    if (s < 24 * kHour) return Plural(s % kDay / kHour, "hours");
    if (s < 48 * kHour) return "yesterday";
    if (s < 30 * kDay) return Plural(wholeDays, "days");
    if (s < 360 * kDay) {
        const int64_t months = wholeDays / 30;
        return months < 2 ? "one month ago" : Plural(months, "months");
    }
    // Years start at 360 days, where 360 / 365 gives 0; testing for less than 2 turns both 0 and 1
    // into "one year ago".
    const int64_t years = wholeDays / 365;
    return years < 2 ? "one year ago" : Plural(years, "years");
}

std::string DateTimeExtentions::ToReadableTime(Moment value) {
    return ToReadableTime(value, system_clock::now());
}

DateTimeExtentions::Date DateTimeExtentions::Today() {
    // system_clock counts in UTC, so the date changes at UTC midnight, not at local midnight.
    return floor<days>(system_clock::now());
}
