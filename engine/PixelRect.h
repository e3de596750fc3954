#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// A rectangle of whole window pixels: its top-left pixel and its size, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr int64_t area() const { return empty() ? 0 : int64_t{width} * height; }
    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    constexpr bool Intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() &&
               o.y < bottom();
    }
    // The common part; empty when they do not meet.
    constexpr PixelRect Intersection(const PixelRect& o) const {
        const int left = std::max(x, o.x);
        const int top = std::max(y, o.y);
        const int w = std::min(right(), o.right()) - left;
        const int h = std::min(bottom(), o.bottom()) - top;
        if (w <= 0 || h <= 0) return {};
        return {left, top, w, h};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    constexpr PixelRect Union(const PixelRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int left = std::min(x, o.x);
        const int top = std::min(y, o.y);
        return {left, top, std::max(right(), o.right()) - left,
                std::max(bottom(), o.bottom()) - top};
    }
    constexpr bool Contains(const PixelRect& o) const {
        return !o.empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    // What of this rectangle lies outside `cut`: up to four rectangles (above, below, left,
    // right of it) written to `out`; returns how many.
    constexpr int Subtract(const PixelRect& cut, PixelRect (&out)[4]) const {
        const PixelRect common = Intersection(cut);
        if (common.empty()) {
            if (empty()) return 0;
            out[0] = *this;
            return 1;
        }
        int count = 0;
        const auto add = [&](PixelRect r) {
            if (!r.empty()) out[count++] = r;
        };
        add({x, y, width, common.y - y});
        add({x, common.bottom(), width, bottom() - common.bottom()});
        add({x, common.y, common.x - x, common.height});
        add({common.right(), common.y, right() - common.right(), common.height});
        return count;
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace engine
