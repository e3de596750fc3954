#pragma once

#include <string>

// Durations in seconds as clock texts. Negative durations read as 0 (a countdown that overshoots
// by a frame shows "00:00", not a negative time).
class TimeToString {
public:
    TimeToString() = delete;

    // Whole minutes and seconds, "01:15" for 75.5; minutes are not capped at 59.
    static std::string GetTimeStringMSFormat(double time);
    // "HH:MM:SS", hours not capped at 23.
    static std::string GetTimeStringHMSFormat(double time);
    // "2d 3h".
    static std::string GetTimeStringDHFormat(double time);
    // The days-and-hours form above one day, else hours, minutes and seconds.
    static std::string GetLongTimeString(double time);
    // The English name of month `mothID` + 1 (0 is "January"); "" outside 0..11.
    static std::string GetMonthName(int mothID);
};
