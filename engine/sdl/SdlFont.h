#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A TrueType font that draws text into plain pixels, without a window (the asset generator's
// card letters). Each open font keeps SDL_ttf started; the last one closed stops it.
class SdlFont {
public:
    // nullptr, with the reason in `error`, when the file cannot be opened as a font.
    static std::unique_ptr<SdlFont> Open(const std::string& file, int pixelSize,
                                         std::string& error);
    ~SdlFont();
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    void SetSize(int pixelSize);
    // The height from the baseline to the top of the tallest letters, in pixels.
    int ascent() const;

    // A glyph's ink box about its origin, y upwards, and how far it moves the pen.
    struct GlyphBox {
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
    };
    GlyphBox Metrics(char32_t glyph) const;

    // How much of each pixel the text covers (0..255), row by row, anti-aliased; empty when
    // the text cannot be drawn.
    struct Coverage {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> alpha;
    };
    Coverage Render(const std::string& utf8) const;

private:
    explicit SdlFont(TTF_Font* font) : font_(font) {}

    TTF_Font* font_;
};

}  // namespace engine
