#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Coins are whole numbers. A stored or typed balance is decimal text: an optional sign and
// digits, with white space around it, within the range a round can still be settled on (the
// rules count coins in 32 bits). Anything else ("250.5", "abc", "NaN", "1e308",
// "3000000000") has no value, and the caller reports it instead of guessing one.
class CoinText {
public:
    static constexpr int64_t kMaxCoins = INT32_MAX;
    static constexpr int64_t kMinCoins = INT32_MIN;

    static std::optional<int64_t> ParseWhole(std::string_view text);
    static std::string Format(int64_t coins) { return std::to_string(coins); }
};
