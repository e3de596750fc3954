#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The coin balance is text. Two views read it: whole coins as a 32-bit integer (the lobby, the
// match result, the stop-game penalty) and amounts as 32-bit floats (deposits, withdrawals, the
// test control). Both accept white space around the number and a leading sign, and only a
// decimal point, never a comma. A text that is no such number has no value, and the caller
// leaves the balance as it was.
class CoinText {
public:
    static std::optional<int32_t> ParseInt(std::string_view text);
    // Finite values only: "inf" and "nan" are no amounts.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::string FormatInt(int32_t value) { return std::to_string(value); }
    // The shortest text that reads back as the float, without an exponent: 250, 300.5.
    static std::string FormatFloat(float value);
    // balance + amount as float text; none when either is not a number or the sum overflows.
    static std::optional<std::string> AddFloat(std::string_view balance, std::string_view amount);
};
