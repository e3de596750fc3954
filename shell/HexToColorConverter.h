#pragma once

#include <string>
#include <string_view>

#include "engine/Color.h"

// Colours as six hexadecimal digits, red, green, blue ("FF8000").
class HexToColorConverter {
public:
    HexToColorConverter() = delete;

    // Upper-case digits, no "#", no alpha; components are rounded to the nearest of 0..255
    // (and clamped), so a colour read by HexToColor comes back as the same text.
    static std::string ColorToHex(const engine::Color& color);
    // A leading "#" is dropped; exactly six hexadecimal digits must follow, else
    // std::invalid_argument. Alpha is 1.
    static engine::Color HexToColor(std::string_view hex);
};
