#pragma once

#include <chrono>
#include <string>

// Calendar dates (std::chrono::year_month_day, implicitly convertible from and to sys_days) and
// universal times (system_clock time points). The forms without a "now"/"today" read the wall
// clock; they are for display only, game behaviour passes the time in.
class DateTimeExtentions {
public:
    using Date = std::chrono::year_month_day;
    using Moment = std::chrono::system_clock::time_point;

    DateTimeExtentions() = delete;

    template <typename T>
    static bool Between(const T& dt, const T& rangeBeg, const T& rangeEnd) {
        return rangeBeg <= dt && dt <= rangeEnd;
    }

    // Whole years from `dateTime` to `today`, one less while this year's birthday is ahead.
    static int CalculateAge(Date dateTime, Date today);
    static int CalculateAge(Date dateTime);

    static bool WorkingDay(Date date);
    static bool IsWeekend(Date date);
    // `date` when it is a working day, else the next Monday.
    static Date NextWorkday(Date date);

    // "5 seconds ago", "an hour ago", "yesterday", "3 months ago" ... for the time from `value`
    // to `now`; a `value` after `now` (clocks apart) counts as no time at all.
    static std::string ToReadableTime(Moment value, Moment now);
    static std::string ToReadableTime(Moment value);

    static Date Today();
};
