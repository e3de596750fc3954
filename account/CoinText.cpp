/*
 * Turns coin texts into numbers and back for callers that keep the balance as a string. Both
 * parsers trim the text, drop a single leading plus and hand the rest to from_chars, which must
 * use it up to the last character. Failure is an empty optional, so a caller can tell a bad text
 * from a real zero. No state is kept between calls.
 */
#include "account/CoinText.h"

#include <charconv>
#include <cmath>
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

// from_chars takes a minus but not a plus; a plus before another sign is still refused.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<int32_t> CoinText::ParseInt(std::string_view text) {
    text = WithoutPlus(Trim(text));
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "250.5" stops at the point, so it has no whole-coin
    // value instead of becoming 250.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> CoinText::ParseFloat(std::string_view text) {
    text = WithoutPlus(Trim(text));
    // from_chars would read these as infinity and not-a-number.
    for (char c : text)
        if ((c >= 'a' && c <= 'z' && c != 'e') || (c >= 'A' && c <= 'Z' && c != 'E'))
            return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string CoinText::FormatFloat(float value) {
    // Fixed notation of the largest float takes 39 digits, so the buffer has ample room.
    char buffer[128];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

// A negative amount subtracts: "300.5" and "-50" give "250.5".
std::optional<std::string> CoinText::AddFloat(std::string_view balance, std::string_view amount) {
    const auto a = ParseFloat(balance);
    const auto b = ParseFloat(amount);
    if (!a || !b) return std::nullopt;
    const float sum = *a + *b;
    if (!std::isfinite(sum)) return std::nullopt;
    return FormatFloat(sum);
}
