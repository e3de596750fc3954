/*
 * Turns RGBA bytes into premultiplied pixels, keeps them as level 0 and makes smaller levels by
 * repeated halving when level() is asked for them. ReleaseBase drops the full-size pixels, and
 * level() reads them back through the reload callback when it needs them. LevelFor gives an index
 * to pass to level(), and ToRgba goes the other way, from level 0 back to straight bytes.
 */
#include "engine/MipImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint32_t Premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Adding 127 rounds to the nearest: 200 at alpha 127 gives 25527 / 255 = 100, where plain
    // division would give 99.
    const auto times = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | times(r) << 16 | times(g) << 8 | times(b);
}

uint32_t Channel(uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

}  // namespace

MipImage MipImage::FromRgba(const uint8_t* bytes, int width, int height, int pitch) {
    return MipImage(LevelFromRgba(bytes, width, height, pitch));
}

MipImage::Level MipImage::LevelFromRgba(const uint8_t* bytes, int width, int height, int pitch) {
    Level base;
    base.width = std::max(0, width);
    base.height = std::max(0, height);
    base.pixels.resize(static_cast<size_t>(base.width) * base.height);
    for (int y = 0; y < base.height; ++y) {
        const uint8_t* row = bytes + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < base.width; ++x) {
            const uint8_t* p = row + x * 4;
            base.pixels[static_cast<size_t>(y) * base.width + x] =
                Premultiplied(p[0], p[1], p[2], p[3]);
        }
    }
    return base;
}

// The size is kept apart from the pixels, so it is still known after a release and a reloaded
// picture can be checked against it.
MipImage::MipImage(Level base, Reload reload)
    : width_(base.width), height_(base.height), reload_(std::move(reload)) {
    levels_.push_back(std::move(base));
}

bool MipImage::ReleaseBase() {
    if (released_ || !reload_) return false;
    levels_.front() = {};
    released_ = true;
    return true;
}

const MipImage::Level& MipImage::level(int index) {
    index = std::max(0, index);
    // Level 1 is made from level 0, so while no smaller level exists the base is needed whatever
    // the index. Afterwards further levels are halved from the last one and the base can stay
    // released.
    if (released_ && (index == 0 || levels_.size() == 1)) {
        std::optional<Level> base = reload_();
        if (!base || base->width != width_ || base->height != height_) {
            const int last = static_cast<int>(levels_.size()) - 1;
            // The emptied front is passed over when smaller levels exist, so index 0 gets level 1.
            // released_ stays set, and a later request for the base tries the reload again.
            return levels_[static_cast<size_t>(last == 0 ? 0 : std::clamp(index, 1, last))];
        }
        levels_.front() = std::move(*base);
        released_ = false;
    }
    while (static_cast<int>(levels_.size()) <= index) {
        const Level& last = levels_.back();
        if (last.width <= 1 && last.height <= 1) return last;
        // A deque keeps references to its elements valid when it grows at the end, so levels
        // handed out earlier survive this; a vector could move them.
        levels_.push_back(Halve(last));
    }
    return levels_[static_cast<size_t>(index)];
}

int MipImage::LevelFor(float texelsPerPixel) const {
    // Written as a negation so that NaN also gives level 0.
    if (!(texelsPerPixel > 1)) return 0;
    const int largest = static_cast<int>(std::ceil(std::log2(std::max(width(), height()))));
    return std::clamp(static_cast<int>(std::lround(std::log2(texelsPerPixel))), 0,
                      std::max(0, largest));
}

size_t MipImage::bytes() const {
    size_t sum = 0;
    for (const Level& level : levels_) sum += level.pixels.size() * sizeof(uint32_t);
    return sum;
}

std::vector<uint8_t> MipImage::ToRgba(int& width, int& height) {
    const Level& base = level(0);
    width = base.width;
    height = base.height;
    std::vector<uint8_t> bytes(base.pixels.size() * 4);
    for (size_t i = 0; i < base.pixels.size(); ++i) {
        const uint32_t pixel = base.pixels[i];
        const uint32_t a = Channel(pixel, 24);
        const auto straight = [a](uint32_t c) {
            // Alpha 0 leaves no colour to recover. Rounding loses a little elsewhere: a 200 stored
            // as 100 at alpha 127 comes back as 201. The cap covers pixels whose colour exceeds
            // their alpha.
            return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a);
        };
        bytes[i * 4 + 0] = static_cast<uint8_t>(straight(Channel(pixel, 16)));
        bytes[i * 4 + 1] = static_cast<uint8_t>(straight(Channel(pixel, 8)));
        bytes[i * 4 + 2] = static_cast<uint8_t>(straight(Channel(pixel, 0)));
        bytes[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    return bytes;
}

MipImage::Level MipImage::Halve(const Level& level) {
    Level half;
    half.width = std::max(1, (level.width + 1) / 2);
    half.height = std::max(1, (level.height + 1) / 2);
    half.pixels.resize(static_cast<size_t>(half.width) * half.height);
    for (int y = 0; y < half.height; ++y) {
        // An odd last row or column is counted twice rather than mixed with nothing.
        const int y0 = std::min(2 * y, level.height - 1);
        const int y1 = std::min(2 * y + 1, level.height - 1);
        for (int x = 0; x < half.width; ++x) {
            const int x0 = std::min(2 * x, level.width - 1);
            const int x1 = std::min(2 * x + 1, level.width - 1);
            const uint32_t taps[4] = {level.At(x0, y0), level.At(x1, y0), level.At(x0, y1),
                                      level.At(x1, y1)};
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Starting at 2 rounds the average: taps 0, 0, 1 and 1 give 4 / 4 = 1 rather than
                // 0.
                uint32_t sum = 2;
                for (uint32_t tap : taps) sum += Channel(tap, shift);
                pixel |= (sum / 4) << shift;
            }
            half.pixels[static_cast<size_t>(y) * half.width + x] = pixel;
        }
    }
    return half;
}

}  // namespace engine
