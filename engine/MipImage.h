#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

// A picture's pixels for drawing without a graphics card: premultiplied ARGB words
// (0xAARRGGBB, colour already times alpha, so filtering never bleeds the colour of transparent
// pixels into an edge), with the picture at half, quarter ... size made on first use. A card
// drawn at half its pixel size is sampled from the half-size level, which averages every 2 x 2
// block, instead of skipping every second pixel.
class MipImage {
public:
    // Full-size pixels this large (a window-sized felt) are let go once a texture or a copy
    // of the picture is made: they are seldom needed again, and read again then.
    static constexpr size_t kBigPictureBytes = 1u << 20;

    struct Level {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;  // rows top to bottom

        uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };

    // Level 0 read again after ReleaseBase (from the picture's file); nullopt when it cannot be.
    using Reload = std::function<std::optional<Level>()>;

    // From straight RGBA bytes (R, G, B, A in memory order), rows `pitch` bytes apart.
    static MipImage FromRgba(const uint8_t* bytes, int width, int height, int pitch);
    static Level LevelFromRgba(const uint8_t* bytes, int width, int height, int pitch);
    explicit MipImage(Level base, Reload reload = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Level 0 is the picture; each further one is half as large (rounded up), each pixel the
    // average of the 2 x 2 below it. Past the 1 x 1 level the 1 x 1 level is given again. The
    // reference stays valid as long as the image, level 0's until ReleaseBase. A released
    // level 0 is read again when it or a level not made yet is asked for; should that fail,
    // the nearest level left stands in (an empty one when none is).
    const Level& level(int index);
    // Frees level 0 when it can be read again; the smaller levels made so far stay. A card
    // drawn at half its pixel size never needs its full-size pixels, four fifths of its memory,
    // and the felt once it is a texture needs none. Returns whether it was freed.
    bool ReleaseBase();
    bool baseReleased() const { return released_; }
    // The level whose pixels come nearest to one per window pixel when one window pixel covers
    // `texelsPerPixel` pixels of the picture.
    int LevelFor(float texelsPerPixel) const;
    // Memory held by the levels made so far.
    size_t bytes() const;
    // Level 0 (level 1 should a released level 0 not be read again) as straight RGBA bytes,
    // rows `width * 4` bytes apart, for a texture of it; its size is written to the arguments.
    std::vector<uint8_t> ToRgba(int& width, int& height);

    static Level Halve(const Level& level);

private:
    std::deque<Level> levels_;
    int width_ = 0;
    int height_ = 0;
    Reload reload_;
    bool released_ = false;
};

}  // namespace engine
