/*
 * Opens a font through SDL_ttf, measures its glyphs and turns text into a plain array of alpha
 * values that outlives SDL's surfaces.
 */
#include "engine/sdl/SdlFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

std::unique_ptr<SdlFont> SdlFont::Open(const std::string& file, int pixelSize,
                                       std::string& error) {
    // Counted by SDL_ttf: every successful start is matched by the font's TTF_Quit.
    if (TTF_Init() != 0) {
        error = TTF_GetError();
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        error = TTF_GetError();
        // No SdlFont is made on this path, so no destructor would match the TTF_Init above.
        TTF_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlFont>(new SdlFont(font));
}

SdlFont::~SdlFont() {
    TTF_CloseFont(font_);
    TTF_Quit();
}

void SdlFont::SetSize(int pixelSize) {
    TTF_SetFontSize(font_, pixelSize);
}

int SdlFont::ascent() const {
    return TTF_FontAscent(font_);
}

SdlFont::GlyphBox SdlFont::Metrics(char32_t glyph) const {
    GlyphBox box;
    TTF_GlyphMetrics32(font_, static_cast<Uint32>(glyph), &box.minX, &box.maxX, &box.minY,
                       &box.maxY, &box.advance);
    return box;
}

SdlFont::Coverage SdlFont::Render(const std::string& utf8) const {
    Coverage coverage;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return coverage;
    // In RGBA32 the bytes lie as red, green, blue, alpha on any machine, so alpha is byte 3 of
    // each pixel.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return coverage;
    coverage.width = surface->w;
    coverage.height = surface->h;
    coverage.alpha.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    const auto* bytes = static_cast<const Uint8*>(surface->pixels);
    // Rows in the surface are `pitch` bytes apart, which may exceed width * 4. With width 3 and
    // pitch 16, the pixel at x 2, y 1 is read from byte 27 and written to entry 5.
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            coverage.alpha[static_cast<size_t>(y * surface->w + x)] =
                bytes[y * surface->pitch + x * 4 + 3];
    SDL_FreeSurface(surface);
    return coverage;
}

}  // namespace engine
