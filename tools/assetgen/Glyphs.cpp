#include "tools/assetgen/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr int kMeasureSize = 200;

}  // namespace

Glyphs::Glyphs(const std::string& fontFile) : file_(fontFile) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
    font_ = TTF_OpenFont(fontFile.c_str(), kMeasureSize);
    if (!font_) std::fprintf(stderr, "cannot open font %s: %s\n", fontFile.c_str(), TTF_GetError());
}

Glyphs::~Glyphs() {
    if (font_) TTF_CloseFont(font_);
}

Glyphs::Placed Glyphs::Render(const std::string& text, float capHeight) {
    Placed placed;
    if (!font_) return placed;
    // The capital height of the font at the measuring size gives the size for the one asked.
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_SetFontSize(font_, kMeasureSize);
    TTF_GlyphMetrics32(font_, 'H', &minX, &maxX, &minY, &maxY, &advance);
    const float capAtMeasure = static_cast<float>(std::max(maxY, 1));
    const int size =
        std::max(1, static_cast<int>(std::lround(kMeasureSize * capHeight / capAtMeasure)));
    TTF_SetFontSize(font_, size);
    TTF_GlyphMetrics32(font_, 'H', &minX, &maxX, &minY, &maxY, &advance);

    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return placed;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return placed;

    placed.mask.width = surface->w;
    placed.mask.height = surface->h;
    placed.mask.alpha.resize(static_cast<size_t>(surface->w * surface->h));
    int inkLeft = surface->w;
    int inkRight = -1;
    const auto* bytes = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const float a = static_cast<float>(bytes[y * surface->pitch + x * 4 + 3]) / 255;
            placed.mask.alpha[static_cast<size_t>(y * surface->w + x)] = a;
            if (a > 0.05f) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    SDL_FreeSurface(surface);
    placed.inkCentreX = inkRight >= inkLeft ? (inkLeft + inkRight + 1) / 2.0f : 0;
    placed.inkWidth = inkRight >= inkLeft ? static_cast<float>(inkRight - inkLeft + 1) : 0;
    placed.capHeight = static_cast<float>(maxY);
    placed.capTop = static_cast<float>(TTF_FontAscent(font_) - maxY);
    return placed;
}

void DrawLabel(Canvas& canvas, Glyphs& glyphs, const std::string& text, float centreX, float top,
               float capHeight, Rgba colour, bool halfTurn, Vector2 turnCentre, float widthLimit) {
    Glyphs::Placed placed = glyphs.Render(text, capHeight);
    if (widthLimit > 0 && placed.inkWidth > widthLimit) {
        const float smaller = capHeight * widthLimit / placed.inkWidth;
        placed = glyphs.Render(text, smaller);
        // Keep the label's middle where the full-size one would have had it.
        top += (capHeight - smaller) / 2;
    }
    const Vector2 topLeft{centreX - placed.inkCentreX, top - placed.capTop};
    canvas.Stamp(placed.mask, topLeft, colour, halfTurn, turnCentre);
}

}  // namespace assetgen
