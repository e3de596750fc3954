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
};

}  // namespace engine
