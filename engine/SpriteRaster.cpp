#include "engine/SpriteRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::SpriteRaster {

namespace {

// Determinants below this (square pixels per picture) belong to placements seen edge on.
constexpr double kMinDeterminant = 1e-6;
constexpr double kFixedOne = 65536.0;

// Mixes two premultiplied ARGB words, `weight` 0..256 of `b`; two channels per multiply.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8 & 0xFF00FF;
    const uint32_t alphaGreen =
        ((a >> 8 & 0xFF00FF) * keep + (b >> 8 & 0xFF00FF) * weight) & 0xFF00FF00;
    return redBlue | alphaGreen;
}

// The pixels of one mip level that belong to the picture part: [x0, x1) x [y0, y1).
struct Region {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// Bilinear samples of a level at 16.16 fixed-point texel positions (texel centres at whole
// numbers, so the caller subtracts half a texel first).
class Sampler {
public:
    Sampler(const MipImage::Level& level, Region region, Edge edge)
        : level_(level), region_(region), edge_(edge) {}

    uint32_t At(int32_t fx, int32_t fy) const {
        const int x = fx >> 16;
        const int y = fy >> 16;
        const uint32_t wx = static_cast<uint32_t>(fx >> 8 & 0xFF);
        const uint32_t wy = static_cast<uint32_t>(fy >> 8 & 0xFF);
        uint32_t t00, t10, t01, t11;
        if (x >= region_.x0 && y >= region_.y0 && x + 1 < region_.x1 && y + 1 < region_.y1) {
            const uint32_t* p = level_.pixels.data() + static_cast<size_t>(y) * level_.width + x;
            t00 = p[0];
            t10 = p[1];
            t01 = p[level_.width];
            t11 = p[level_.width + 1];
        } else {
            t00 = Tap(x, y);
            t10 = Tap(x + 1, y);
            t01 = Tap(x, y + 1);
            t11 = Tap(x + 1, y + 1);
        }
        return Mix(Mix(t00, t10, wx), Mix(t01, t11, wx), wy);
    }

private:
    uint32_t Tap(int x, int y) const {
        if (edge_ == Edge::Clamp) {
            x = std::clamp(x, region_.x0, region_.x1 - 1);
            y = std::clamp(y, region_.y0, region_.y1 - 1);
        } else if (x < region_.x0 || x >= region_.x1 || y < region_.y0 || y >= region_.y1) {
            return 0;
        }
        return level_.At(x, y);
    }

    const MipImage::Level& level_;
    Region region_;
    Edge edge_;
};

// From a premultiplied sample to the straight, tinted word the frame is blended with.
class Finisher {
public:
    explicit Finisher(Tint tint) {
        for (uint32_t a = 0; a < 256; ++a) {
            alpha_[a] = static_cast<uint8_t>((a * tint.a + 127) / 255);
            const auto scale = [a](uint32_t channel) {
                return a == 0 ? 0u : (channel * 65536 + a / 2) / a;
            };
            red_[a] = scale(tint.r);
            green_[a] = scale(tint.g);
            blue_[a] = scale(tint.b);
        }
    }

    uint32_t operator()(uint32_t premultiplied) const {
        const uint32_t a = premultiplied >> 24;
        if (alpha_[a] == 0) return 0;
        const auto channel = [premultiplied](int shift, uint32_t scale) {
            return std::min(255u, ((premultiplied >> shift & 0xFF) * scale + 32768) >> 16);
        };
        return static_cast<uint32_t>(alpha_[a]) << 24 | channel(16, red_[a]) << 16 |
               channel(8, green_[a]) << 8 | channel(0, blue_[a]);
    }

private:
    uint8_t alpha_[256];
    uint32_t red_[256];
    uint32_t green_[256];
    uint32_t blue_[256];
};

// The steps k in [0, count) at which start + k * step lies strictly between low and high,
// widened by one on each side (the caller's sampler decides the edge pixels).
void Span(double start, double step, double low, double high, int count, int& first, int& end) {
    if (std::fabs(step) < 1e-12) {
        if (start <= low || start >= high) first = end = 0;
        return;
    }
    const double k0 = (low - start) / step;
    const double k1 = (high - start) / step;
    first = std::max(first, static_cast<int>(std::floor(std::min(k0, k1))) - 1);
    end = std::min(end, static_cast<int>(std::ceil(std::max(k0, k1))) + 2);
    end = std::min(end, count);
    first = std::max(first, 0);
}

int RoundedEdge(double value, int limit) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, limit);
}

// The picture part's texel coordinates on `level` and the map from window pixels to them.
struct Mapping {
    Region region;
    // Texel position (not yet less half a texel) of the placement's origin.
    double originX = 0;
    double originY = 0;
    // Texels per window pixel along the window's x and y.
    double xPerX = 0, yPerX = 0, xPerY = 0, yPerY = 0;
};

// Texel steps per window pixel for a picture part of `width` x `height` texels.
bool Derivatives(const Placement& p, double width, double height, Mapping& m) {
    const double det = double{p.across.x} * p.up.y - double{p.across.y} * p.up.x;
    if (std::fabs(det) < kMinDeterminant) return false;
    // (a, b): the share across and up the placement of a window point; texel x grows with a,
    // texel y (rows down) shrinks with b.
    const double aPerX = p.up.y / det;
    const double aPerY = -p.up.x / det;
    const double bPerX = -p.across.y / det;
    const double bPerY = p.across.x / det;
    m.xPerX = aPerX * width;
    m.xPerY = aPerY * width;
    m.yPerX = -bPerX * height;
    m.yPerY = -bPerY * height;
    return true;
}

float Footprint(const Mapping& m) {
    return static_cast<float>(
        std::max(std::hypot(m.xPerX, m.yPerX), std::hypot(m.xPerY, m.yPerY)));
}

}  // namespace

void Bounds(const Placement& placement, Edge edge, int& x0, int& y0, int& x1, int& y1) {
    const Vector2 corners[4] = {placement.origin, placement.origin + placement.up,
                                placement.origin + placement.up + placement.across,
                                placement.origin + placement.across};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    if (edge == Edge::Clamp) {
        // Where a straight copy of the rectangle lands: start and size cut to whole pixels.
        x0 = static_cast<int>(std::floor(minX));
        y0 = static_cast<int>(std::floor(minY));
        x1 = x0 + static_cast<int>(maxX - minX);
        y1 = y0 + static_cast<int>(maxY - minY);
        return;
    }
    x0 = static_cast<int>(std::floor(minX)) - 1;
    y0 = static_cast<int>(std::floor(minY)) - 1;
    x1 = static_cast<int>(std::ceil(maxX)) + 1;
    y1 = static_cast<int>(std::ceil(maxY)) + 1;
}

Raster Draw(MipImage& source, const Rect& picture, const Placement& placement, Tint tint,
            Edge edge) {
    Raster out;
    if (source.empty() || picture.width <= 0 || picture.height <= 0) return out;

    // The level is chosen by how many picture pixels one window pixel spans.
    Mapping probe;
    if (!Derivatives(placement, double{picture.width} * source.width(),
                     double{picture.height} * source.height(), probe))
        return out;
    const MipImage::Level& level = source.level(source.LevelFor(Footprint(probe)));

    Mapping m;
    const double left = double{picture.x} * level.width;
    const double right = (double{picture.x} + picture.width) * level.width;
    const double top = (1.0 - picture.y - picture.height) * level.height;
    const double bottom = (1.0 - picture.y) * level.height;
    Derivatives(placement, right - left, bottom - top, m);
    m.originX = left;
    m.originY = bottom;
    m.region = {RoundedEdge(left, level.width - 1), RoundedEdge(top, level.height - 1),
                RoundedEdge(right, level.width), RoundedEdge(bottom, level.height)};
    m.region.x1 = std::max(m.region.x1, m.region.x0 + 1);
    m.region.y1 = std::max(m.region.y1, m.region.y0 + 1);

    int x0, y0, x1, y1;
    Bounds(placement, edge, x0, y0, x1, y1);
    if (x1 <= x0 || y1 <= y0) return out;
    out.x = x0;
    out.y = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);

    const Sampler sampler(level, m.region, edge);
    const Finisher finish(tint);
    const int32_t stepX = static_cast<int32_t>(std::lround(m.xPerX * kFixedOne));
    const int32_t stepY = static_cast<int32_t>(std::lround(m.yPerX * kFixedOne));
    for (int row = 0; row < out.height; ++row) {
        // The first pixel's centre, relative to the placement's origin.
        const double dx = x0 + 0.5 - placement.origin.x;
        const double dy = y0 + row + 0.5 - placement.origin.y;
        const double sx = m.originX + m.xPerX * dx + m.xPerY * dy - 0.5;
        const double sy = m.originY + m.yPerX * dx + m.yPerY * dy - 0.5;
        int first = 0;
        int end = out.width;
        if (edge == Edge::Transparent) {
            Span(sx, m.xPerX, m.region.x0 - 1.0, m.region.x1, out.width, first, end);
            Span(sy, m.yPerX, m.region.y0 - 1.0, m.region.y1, out.width, first, end);
        }
        int32_t fx = static_cast<int32_t>(std::lround((sx + m.xPerX * first) * kFixedOne));
        int32_t fy = static_cast<int32_t>(std::lround((sy + m.yPerX * first) * kFixedOne));
        uint32_t* line = out.pixels.data() + static_cast<size_t>(row) * out.width;
        for (int k = first; k < end; ++k, fx += stepX, fy += stepY)
            line[k] = finish(sampler.At(fx, fy));
    }
    return out;
}

}  // namespace engine::SpriteRaster
