#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// A text in a rectangle, drawn by the window backend with the named font.
class Text : public Cloneable<Text, Graphic> {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }
    explicit Text(std::string content) : Text() { text = std::move(content); }

    std::string text;
    std::string font;  // asset path; empty for the default font
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    bool bold = false;
    // Drawn in capitals; `text` keeps what was set.
    bool upperCase = false;
    // One line: never wrapped, only made smaller and, at the smallest size, cut with "…".
    bool singleLine = false;
    // A text caret drawn after the text (an input field being edited sets it, blinking).
    bool showCaret = false;
    // The smallest size the text is made to fit its box with; 0 for half of fontSize.
    int minFontSize = 0;

    // The size below which the text is cut rather than made smaller.
    float SmallestFontSize() const {
        return minFontSize > 0 ? static_cast<float>(minFontSize) : 0.5f * static_cast<float>(fontSize);
    }
};

}  // namespace engine
