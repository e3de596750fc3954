/*
 * Turns decimal text into a whole coin count: the text is trimmed, a leading plus dropped, the
 * digits parsed and the result checked against the limits.
 */
#include "account/CoinText.h"

#include <charconv>
#include <system_error>

namespace {

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<int64_t> CoinText::ParseWhole(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but not a plus; a plus before another sign is still refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so "250.5" gives 250 with ".5" left
    // over and is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < kMinCoins || value > kMaxCoins) return std::nullopt;
    return value;
}
