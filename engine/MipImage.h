#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

// A picture's pixels for drawing without a graphics card: premultiplied ARGB words
// (0xAARRGGBB, colour already times alpha, so filtering never bleeds the colour of transparent
// pixels into an edge), with the picture at half, quarter ... size made on first use. A card
// drawn at half its pixel size is sampled from the half-size level, which averages every 2 x 2
// block, instead of skipping every second pixel.
class MipImage {
public:
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;  // rows top to bottom

        uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };

    // From straight RGBA bytes (R, G, B, A in memory order), rows `pitch` bytes apart.
    static MipImage FromRgba(const uint8_t* bytes, int width, int height, int pitch);
    explicit MipImage(Level base);

    int width() const { return levels_.front().width; }
    int height() const { return levels_.front().height; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    // Level 0 is the picture; each further one is half as large (rounded up), each pixel the
    // average of the 2 x 2 below it. Past the 1 x 1 level the 1 x 1 level is given again. The
    // reference stays valid as long as the image.
    const Level& level(int index);
    // The level whose pixels come nearest to one per window pixel when one window pixel covers
    // `texelsPerPixel` pixels of the picture.
    int LevelFor(float texelsPerPixel) const;
    // Memory held by the levels made so far.
    size_t bytes() const;
    // Level 0 as straight RGBA bytes, rows `width * 4` bytes apart (for a texture of it).
    std::vector<uint8_t> ToRgba() const;

    static Level Halve(const Level& level);

private:
    std::deque<Level> levels_;
};

}  // namespace engine
