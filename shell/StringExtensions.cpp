/*
 * Turns numbers into space-grouped text and compares texts without regard to case. The sign is
 * kept apart from the digits, so GroupDigits only ever counts digits.
 */
#include "shell/StringExtensions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

std::string GroupDigits(const std::string& digits) {
    std::string grouped;
    const size_t count = digits.size();
    for (size_t i = 0; i < count; ++i) {
        // count - i is the number of digits still to come: in "1234567" it is 6 at index 1 and 3
        // at index 4, giving "1 234 567". The i > 0 test keeps "123" from starting with a space.
        if (i > 0 && (count - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

std::string StringExtensions::FormatWhole(bool negative, uint64_t magnitude) {
    return (negative && magnitude != 0 ? "-" : "") + GroupDigits(std::to_string(magnitude));
}

std::string StringExtensions::ConvertToThousandsFormat(double number) {
    const double rounded = std::round(number);
    constexpr double kLimit = 9.2e18;  // beyond int64_t: keep the digits the double has
    if (std::isnan(rounded)) return "NaN";
    // Converting a double outside the int64_t range is undefined, so the range is tested before
    // the cast.
    if (std::fabs(rounded) < kLimit)
        return FormatWhole(rounded < 0, Magnitude(static_cast<int64_t>(rounded)));
    if (std::isinf(rounded)) return rounded < 0 ? "-∞" : "∞";
    // The largest finite double has 309 digits before the point, so 400 characters are enough.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(rounded));
    return (rounded < 0 ? "-" : "") + GroupDigits(std::string(buffer, static_cast<size_t>(length)));
}

bool StringExtensions::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // may hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
