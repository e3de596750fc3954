/*
 * Turns colours with float components into six-digit hexadecimal text and back. Both directions
 * treat a component as two digits, high digit first, and reading checks the whole text before
 * decoding a digit, so the -1 that HexDigit gives for other characters never enters the
 * arithmetic.
 */
#include "shell/HexToColorConverter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string ByteToHex(float component) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // NaN becomes 0 first, because clamping would let it through and rounding it gives no usable
    // integer. A component of 0.5 scales to 127.5, rounds to 128 and comes out as "80".
    const float scaled = std::isnan(component) ? 0.0f : std::clamp(component, 0.0f, 1.0f) * 255;
    const int byte = static_cast<int>(std::lround(scaled));
    return {kDigits[byte / 16], kDigits[byte % 16]};
}

}  // namespace

std::string HexToColorConverter::ColorToHex(const engine::Color& color) {
    return ByteToHex(color.r) + ByteToHex(color.g) + ByteToHex(color.b);
}

engine::Color HexToColorConverter::HexToColor(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    const bool sixDigits = hex.size() == 6 && std::all_of(hex.begin(), hex.end(),
                                                          [](char c) { return HexDigit(c) >= 0; });
    if (!sixDigits)
        throw std::invalid_argument("A colour needs six hexadecimal digits, got '" +
                                    std::string(hex) + "'");
    // For "FF8000", component(2) reads '8' and '0': 8 * 16 + 0 = 128, and 128 / 255 is about
    // 0.502.
    auto component = [&](size_t i) {
        return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f;
    };
    return {component(0), component(2), component(4), 1.0f};
}
