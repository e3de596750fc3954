#pragma once

#include <memory>
#include <string>

#include "engine/sdl/SdlFont.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Letters from a system font, measured by their capital height so that "10", "J" and "Q" of the
// same size line up on the card.
class Glyphs {
public:
    // ok() is false when the font cannot be opened.
    explicit Glyphs(const std::string& fontFile);

    bool ok() const { return font_ != nullptr; }

    struct Placed {
        Mask mask;
        // Inside the mask: the middle of the ink across, and the top of the capitals.
        float inkCentreX = 0;
        float capTop = 0;
        float capHeight = 0;
        float inkWidth = 0;
    };

    // `text` with capitals `capHeight` pixels tall.
    Placed Render(const std::string& text, float capHeight);

private:
    std::unique_ptr<engine::SdlFont> font_;
};

// Draws `text` so the middle of its ink sits at x = `centreX` and its capitals' top at `top`;
// with `halfTurn` the whole label is turned about `turnCentre`, as on the lower card corner.
// A label wider than `widthLimit` (when given) is drawn smaller, never squeezed.
void DrawLabel(Canvas& canvas, Glyphs& glyphs, const std::string& text, float centreX, float top,
               float capHeight, Rgba colour, bool halfTurn = false, Vector2 turnCentre = {},
               float widthLimit = 0);

}  // namespace assetgen
