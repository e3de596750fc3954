/*
 * Turns text into a coverage mask whose capitals have a requested pixel height, then stamps it on
 * a canvas. Rendering resizes the one loaded font twice, first to measure and then to draw, and
 * reports where the ink and capitals lie in the mask. Label drawing positions the text from those
 * figures and renders again if it is too wide.
 */
#include "tools/assetgen/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr int kMeasureSize = 200;

}  // namespace

Glyphs::Glyphs(const std::string& fontFile) {
    std::string error;
    font_ = engine::SdlFont::Open(fontFile, kMeasureSize, error);
    if (!font_) std::fprintf(stderr, "cannot open font %s: %s\n", fontFile.c_str(), error.c_str());
}

Glyphs::Placed Glyphs::Render(const std::string& text, float capHeight) {
    Placed placed;
    if (!font_) return placed;
    // The capital height of the font at the measuring size gives the size for the one asked.
    font_->SetSize(kMeasureSize);
    const float capAtMeasure = static_cast<float>(std::max(font_->Metrics('H').maxY, 1));
    // If H is 140 pixels tall at size 200, a request for 35 gives size 50. The lower bound keeps
    // tiny requests from rounding to 0.
    const int size =
        std::max(1, static_cast<int>(std::lround(kMeasureSize * capHeight / capAtMeasure)));
    font_->SetSize(size);
    const int capPixels = font_->Metrics('H').maxY;

    const engine::SdlFont::Coverage coverage = font_->Render(text);
    if (coverage.alpha.empty()) return placed;
    placed.mask.width = coverage.width;
    placed.mask.height = coverage.height;
    placed.mask.alpha.resize(coverage.alpha.size());
    int inkLeft = coverage.width;
    int inkRight = -1;
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            const size_t i = static_cast<size_t>(y * coverage.width + x);
            const float a = static_cast<float>(coverage.alpha[i]) / 255;
            placed.mask.alpha[i] = a;
            if (a > 0.05f) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    // Ink in columns 2 to 5 gives centre 4 and width 4. With no ink, inkRight is still -1 and both
    // become 0.
    placed.inkCentreX = inkRight >= inkLeft ? (inkLeft + inkRight + 1) / 2.0f : 0;
    placed.inkWidth = inkRight >= inkLeft ? static_cast<float>(inkRight - inkLeft + 1) : 0;
    placed.capHeight = static_cast<float>(capPixels);
    // Mask rows count from the top, with the baseline ascent rows down.
    placed.capTop = static_cast<float>(font_->ascent() - capPixels);
    return placed;
}

void DrawLabel(Canvas& canvas, Glyphs& glyphs, const std::string& text, float centreX, float top,
               float capHeight, Rgba colour, bool halfTurn, Vector2 turnCentre, float widthLimit) {
    Glyphs::Placed placed = glyphs.Render(text, capHeight);
    if (widthLimit > 0 && placed.inkWidth > widthLimit) {
        // Capitals of 40 with ink 100 wide and a limit of 80 shrink to 32, and top moves down by
        // 4.
        const float smaller = capHeight * widthLimit / placed.inkWidth;
        placed = glyphs.Render(text, smaller);
        // Keep the label's middle where the full-size one would have had it.
        top += (capHeight - smaller) / 2;
    }
    const Vector2 topLeft{centreX - placed.inkCentreX, top - placed.capTop};
    canvas.Stamp(placed.mask, topLeft, colour, halfTurn, turnCentre);
}

}  // namespace assetgen
