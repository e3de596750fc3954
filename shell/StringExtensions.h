#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

// Operations that produce or compare texts.
class StringExtensions {
public:
    StringExtensions() = delete;

    // Groups of three digits separated by one space: 1000000 -> "1 000 000", -1234 -> "-1 234".
    template <std::integral T>
    static std::string ConvertToThousandsFormat(T number) {
        if constexpr (std::is_signed_v<T>)
            return FormatWhole(number < 0, Magnitude(static_cast<int64_t>(number)));
        else
            return FormatWhole(false, static_cast<uint64_t>(number));
    }
    // Rounded to a whole number first (halves away from zero).
    static std::string ConvertToThousandsFormat(double number);

    // Equal when compared letter by letter with ASCII case ignored.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

private:
    // The magnitude as unsigned, so the most negative number has one too.
    static uint64_t Magnitude(int64_t n) {
        return n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    }
    static std::string FormatWhole(bool negative, uint64_t magnitude);
};
