#include "engine/SpriteRaster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

    uint32_t At(int64_t fx, int64_t fy) const {
        const int x = static_cast<int>(fx >> 16);
        const int y = static_cast<int>(fy >> 16);
        const uint32_t wx = static_cast<uint32_t>(fx >> 8 & 0xFF);
        const uint32_t wy = static_cast<uint32_t>(fy >> 8 & 0xFF);
        if (HasAllFourInside(x, y)) {
            const uint32_t* p = level_.pixels.data() + static_cast<size_t>(y) * level_.width + x;
            return Inside(p, p + level_.width, wx, wy);
        }
        return Mix(Mix(Tap(x, y), Tap(x + 1, y), wx), Mix(Tap(x, y + 1), Tap(x + 1, y + 1), wx),
                   wy);
    }

    // At, for positions known to have all four texels inside the part.
    uint32_t AtInside(int64_t fx, int64_t fy) const {
        const uint32_t* p = level_.pixels.data() +
                            static_cast<size_t>(fy >> 16) * level_.width +
                            static_cast<size_t>(fx >> 16);
        return Inside(p, p + level_.width, static_cast<uint32_t>(fx >> 8 & 0xFF),
                      static_cast<uint32_t>(fy >> 8 & 0xFF));
    }

    // Whether the texels (x, y) to (x + 1, y + 1) all belong to the part.
    bool HasAllFourInside(int x, int y) const {
        return x >= region_.x0 && y >= region_.y0 && x + 1 < region_.x1 && y + 1 < region_.y1;
    }

private:
    // The four texels at `top` and `bottom` (each the left one of a pair), all inside the part.
#if defined(__SSE2__)
    // The same arithmetic as Mix, four channels at a time in 16-bit lanes: two or three times
    // faster, and every turned card in motion is filtered anew each frame.
    static uint32_t Inside(const uint32_t* top, const uint32_t* bottom, uint32_t wx, uint32_t wy) {
        const __m128i zero = _mm_setzero_si128();
        const auto weights = [](uint32_t w) {
            return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - w)),
                                      _mm_set1_epi16(static_cast<short>(w)));
        };
        // Lanes 0-3: the pair's first texel times (256 - w), lanes 4-7: the second times w;
        // the halves added and scaled back.
        const auto mixPair = [](__m128i pair, __m128i w) {
            const __m128i products = _mm_mullo_epi16(pair, w);
            return _mm_srli_epi16(_mm_add_epi16(products, _mm_srli_si128(products, 8)), 8);
        };
        const __m128i across = weights(wx);
        const __m128i upper =
            mixPair(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero),
                    across);
        const __m128i lower = mixPair(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero),
            across);
        const __m128i mixed = mixPair(_mm_unpacklo_epi64(upper, lower), weights(wy));
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
    }
#else
    static uint32_t Inside(const uint32_t* top, const uint32_t* bottom, uint32_t wx, uint32_t wy) {
        return Mix(Mix(top[0], top[1], wx), Mix(bottom[0], bottom[1], wx), wy);
    }
#endif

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

// A Sampler that checks what the unchecked reads are promised: counts the fast-path samples
// whose four texels are not all inside the part, and samples those the checked way.
class CountingSampler {
public:
    explicit CountingSampler(const Sampler& sampler) : sampler_(sampler) {}

    uint32_t At(int64_t fx, int64_t fy) const { return sampler_.At(fx, fy); }
    uint32_t AtInside(int64_t fx, int64_t fy) const {
        if (sampler_.HasAllFourInside(static_cast<int>(fx >> 16), static_cast<int>(fy >> 16)))
            return sampler_.AtInside(fx, fy);
        ++outside_;
        return sampler_.At(fx, fy);
    }
    size_t outside() const { return outside_; }

private:
    const Sampler& sampler_;
    mutable size_t outside_ = 0;
};

// From a premultiplied sample to the straight, tinted word the frame is blended with.
class Finisher {
public:
    explicit Finisher(Tint tint)
        : untinted_(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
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
        // Most of a card is opaque and drawn untinted: already what the frame needs.
        if (untinted_ && a == 255) return premultiplied;
        if (alpha_[a] == 0) return 0;
        const auto channel = [premultiplied](int shift, uint32_t scale) {
            return std::min(255u, ((premultiplied >> shift & 0xFF) * scale + 32768) >> 16);
        };
        return static_cast<uint32_t>(alpha_[a]) << 24 | channel(16, red_[a]) << 16 |
               channel(8, green_[a]) << 8 | channel(0, blue_[a]);
    }

private:
    bool untinted_;
    uint8_t alpha_[256];
    uint32_t red_[256];
    uint32_t green_[256];
    uint32_t blue_[256];
};

// Integer division rounded down and up (C++ rounds towards zero).
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return q * b != a && (a < 0) != (b < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return q * b != a && (a < 0) == (b < 0) ? q + 1 : q;
}

// Narrows [first, end) to the steps k at which the fixed-point position start + k * step lies
// in [low, high). Worked out on the very integers the row loop adds up, so a rounded step
// cannot drift a sample past the bounds however long the row; an empty result sits at `end`.
void FixedSpan(int64_t start, int64_t step, int64_t low, int64_t high, int& first, int& end) {
    int64_t lo = first;
    int64_t hi = end;  // one past the last step
    if (step > 0) {
        lo = std::max(lo, CeilDiv(low - start, step));
        hi = std::min(hi, FloorDiv(high - 1 - start, step) + 1);
    } else if (step < 0) {
        lo = std::max(lo, CeilDiv(start - high + 1, -step));
        hi = std::min(hi, FloorDiv(start - low, -step) + 1);
    } else if (start < low || start >= high) {
        lo = hi;
    }
    if (lo >= hi) {
        first = end;
        return;
    }
    first = static_cast<int>(lo);
    end = static_cast<int>(hi);
}

int64_t Fixed(double texels) {
    return std::llround(texels * kFixedOne);
}

// The fixed-point position of a texel's left (or upper) edge.
int64_t FixedEdge(int texel) {
    return int64_t{texel} * 65536;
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
    return static_cast<float>(std::max(std::hypot(m.xPerX, m.yPerX), std::hypot(m.xPerY, m.yPerY)));
}

// Picks the level for the placement, maps window pixels to its texels and sizes `out` (all
// pixels transparent); nullptr, with `out` empty, when the placement draws nothing.
const MipImage::Level* Prepare(MipImage& source, const Rect& picture, const Placement& placement,
                               Edge edge, Mapping& m, Raster& out) {
    out.x = out.y = out.width = out.height = 0;
    out.pixels.clear();
    if (source.empty() || picture.width <= 0 || picture.height <= 0) return nullptr;

    const int levelIndex = LevelFor(source, picture, placement);
    if (levelIndex < 0) return nullptr;
    const MipImage::Level& level = source.level(levelIndex);
    if (level.width <= 0 || level.height <= 0) return nullptr;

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
    if (x1 <= x0 || y1 <= y0) return nullptr;
    out.x = x0;
    out.y = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    return &level;
}

// Samples every pixel of `out` that the picture may reach: through the unchecked fast path
// where the row's own fixed-point positions keep all four texels inside the part.
template <class SamplerType>
void FillRows(const SamplerType& sampler, const Mapping& m, const Placement& placement, Edge edge,
              const Finisher& finish, Raster& out) {
    const Region& r = m.region;
    const int64_t stepX = Fixed(m.xPerX);
    const int64_t stepY = Fixed(m.yPerX);
    for (int row = 0; row < out.height; ++row) {
        // The first pixel's centre, relative to the placement's origin.
        const double dx = out.x + 0.5 - placement.origin.x;
        const double dy = out.y + row + 0.5 - placement.origin.y;
        const int64_t startX = Fixed(m.originX + m.xPerX * dx + m.xPerY * dy - 0.5);
        const int64_t startY = Fixed(m.originY + m.yPerX * dx + m.yPerY * dy - 0.5);
        int first = 0;
        int end = out.width;
        if (edge == Edge::Transparent) {
            // Beyond these, all four texels lie outside the part: the pixel stays transparent.
            FixedSpan(startX, stepX, FixedEdge(r.x0 - 1), FixedEdge(r.x1), first, end);
            FixedSpan(startY, stepY, FixedEdge(r.y0 - 1), FixedEdge(r.y1), first, end);
        }
        int innerFirst = first;
        int innerEnd = end;
        FixedSpan(startX, stepX, FixedEdge(r.x0), FixedEdge(r.x1 - 1), innerFirst, innerEnd);
        FixedSpan(startY, stepY, FixedEdge(r.y0), FixedEdge(r.y1 - 1), innerFirst, innerEnd);
        uint32_t* line = out.pixels.data() + static_cast<size_t>(row) * out.width;
        int k = first;
        int64_t fx = startX + stepX * k;
        int64_t fy = startY + stepY * k;
        for (; k < innerFirst; ++k, fx += stepX, fy += stepY) line[k] = finish(sampler.At(fx, fy));
        for (; k < innerEnd; ++k, fx += stepX, fy += stepY)
            line[k] = finish(sampler.AtInside(fx, fy));
        for (; k < end; ++k, fx += stepX, fy += stepY) line[k] = finish(sampler.At(fx, fy));
    }
}

}  // namespace

Raster Tinted(const Raster& base, Tint tint) {
    Raster out;
    Tinted(base, tint, out);
    return out;
}

void Tinted(const Raster& base, Tint tint, Raster& out) {
    out.x = base.x;
    out.y = base.y;
    out.width = base.width;
    out.height = base.height;
    out.pixels.resize(base.pixels.size());
    if (tint.r == 0 && tint.g == 0 && tint.b == 0) {
        // A shadow: black, so only the alpha is scaled.
        uint32_t alpha[256];
        for (uint32_t v = 0; v < 256; ++v) alpha[v] = (v * tint.a + 127) / 255 << 24;
        for (size_t i = 0; i < base.pixels.size(); ++i) out.pixels[i] = alpha[base.pixels[i] >> 24];
        return;
    }
    uint32_t alpha[256], red[256], green[256], blue[256];
    for (uint32_t v = 0; v < 256; ++v) {
        alpha[v] = (v * tint.a + 127) / 255 << 24;
        red[v] = (v * tint.r + 127) / 255 << 16;
        green[v] = (v * tint.g + 127) / 255 << 8;
        blue[v] = (v * tint.b + 127) / 255;
    }
    for (size_t i = 0; i < base.pixels.size(); ++i) {
        const uint32_t p = base.pixels[i];
        const uint32_t a = alpha[p >> 24];
        out.pixels[i] =
            a == 0 ? 0 : a | red[p >> 16 & 0xFF] | green[p >> 8 & 0xFF] | blue[p & 0xFF];
    }
}

PixelRect OpaqueArea(const Raster& raster) {
    if (raster.empty()) return {};
    const int centre = raster.width / 2;
    // The run of opaque pixels through the middle column of a row; empty when there is none.
    const auto run = [&](int row, int& left, int& right) {
        const uint32_t* line = raster.pixels.data() + static_cast<size_t>(row) * raster.width;
        left = right = centre;
        if (line[centre] >> 24 != 0xFF) return;
        while (left > 0 && line[left - 1] >> 24 == 0xFF) --left;
        while (right < raster.width && line[right] >> 24 == 0xFF) ++right;
    };
    const int middle = raster.height / 2;
    int left = 0;
    int right = 0;
    run(middle, left, right);
    PixelRect best;
    // Rows middle - k .. middle + k (the upper one while the lower is out of the raster).
    for (int top = middle, bottom = middle + 1; left < right;) {
        const PixelRect candidate{left, top, right - left, bottom - top};
        if (candidate.area() > best.area()) best = candidate;
        bool grown = false;
        for (int row : {top - 1, bottom}) {
            if (row < 0 || row >= raster.height) continue;
            int l = 0;
            int r = 0;
            run(row, l, r);
            left = std::max(left, l);
            right = std::min(right, r);
            if (row < top)
                top = row;
            else
                bottom = row + 1;
            grown = true;
        }
        if (!grown) break;
    }
    if (best.empty()) return {};
    return {raster.x + best.x, raster.y + best.y, best.width, best.height};
}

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

int LevelFor(const MipImage& source, const Rect& picture, const Placement& placement) {
    // Chosen by how many picture pixels one window pixel spans.
    Mapping probe;
    if (source.empty() || picture.width <= 0 || picture.height <= 0 ||
        !Derivatives(placement, double{picture.width} * source.width(),
                     double{picture.height} * source.height(), probe))
        return -1;
    return source.LevelFor(Footprint(probe));
}

Raster Draw(MipImage& source, const Rect& picture, const Placement& placement, Tint tint,
            Edge edge) {
    Raster out;
    Draw(source, picture, placement, tint, edge, out);
    return out;
}

void Draw(MipImage& source, const Rect& picture, const Placement& placement, Tint tint, Edge edge,
          Raster& out) {
    Mapping m;
    const MipImage::Level* level = Prepare(source, picture, placement, edge, m, out);
    if (!level) return;
    FillRows(Sampler(*level, m.region, edge), m, placement, edge, Finisher(tint), out);
}

size_t FastReadsOutsidePart(MipImage& source, const Rect& picture, const Placement& placement,
                            Edge edge) {
    Mapping m;
    Raster out;
    const MipImage::Level* level = Prepare(source, picture, placement, edge, m, out);
    if (!level) return 0;
    const Sampler sampler(*level, m.region, edge);
    const CountingSampler counting(sampler);
    FillRows(counting, m, placement, edge, Finisher({}), out);
    return counting.outside();
}

}  // namespace engine::SpriteRaster
