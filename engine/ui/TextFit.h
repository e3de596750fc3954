#pragma once

#include <string>
#include <string_view>

#include "engine/Vector2.h"

namespace engine {

class Text;

// Measures texts in the units of the box they are fitted into.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float Width(std::string_view text, float fontSize, bool bold) const = 0;
    // From one line's top to the next one's.
    virtual float LineHeight(float fontSize) const = 0;
};

// DejaVu Sans as the window draws it, estimated a little wider than the real glyphs: what a
// headless layout check or tool measures with.
class EstimatedTextMeasure : public TextMeasure {
public:
    float Width(std::string_view text, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;
};

// A text as it is drawn in its box: lines broken at spaces (never inside a word), the font made
// smaller until the words fit, and only below the smallest size the end cut off with "…".
struct FittedText {
    std::string text;  // the lines, joined by '\n'
    float fontSize = 0;
    bool shortened = false;

    auto operator<=>(const FittedText&) const = default;
};

struct TextFitRequest {
    std::string_view text;
    Vector2 box;
    float fontSize = 0;
    float minFontSize = 0;
    bool bold = false;
    bool singleLine = false;
};

FittedText FitText(const TextFitRequest& request, const TextMeasure& measure);

// The text a Text component shows: in capitals when it asks for them, with its caret.
std::string ShownText(const Text& text);
// The request for `text` in a box of `box`, both scaled by `scale` (pixels per unit).
TextFitRequest FitRequestOf(const Text& text, const std::string& shown, Vector2 box, float scale);

}  // namespace engine
