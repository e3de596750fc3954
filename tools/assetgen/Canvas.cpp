/*
 * Holds a picture as float colours and paints distance-field shapes and text masks into it. Fill
 * and Stamp work out how much of a pixel is covered and hand that to Blend, which lays the colour
 * over what is there; Shade overwrites pixels directly. Points passed to shapes and paints are
 * pixel centres, so pixel (0, 0) is asked for at (0.5, 0.5). Bytes come in at the very end, in
 * SavePng.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/sdl/SdlPng.h"

namespace assetgen {

Rgba Rgba::Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255,
            static_cast<float>((rgb >> 8) & 0xFF) / 255, static_cast<float>(rgb & 0xFF) / 255,
            alpha};
}

Rgba Rgba::Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

Paint Solid(Rgba colour) {
    return [=](Vector2) { return colour; };
}

// y0 and y1 must differ, since their difference is the divisor. Outside them the end colours go
// on; from 0 to 200, a point at y = 50 gets a quarter of `bottom`.
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom) {
    return [=](Vector2 p) {
        return Rgba::Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f));
    };
}

Paint RadialGradient(Vector2 centre, float radius, Rgba inner, Rgba outer) {
    return [=](Vector2 p) {
        return Rgba::Mix(inner, outer, std::clamp((p - centre).Length() / radius, 0.0f, 1.0f));
    };
}

// Outside the mask counts as empty, which lets Sample read neighbours beyond the border.
float Mask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alpha[static_cast<size_t>(y * width + x)];
}

float Mask::Sample(Vector2 p) const {
    // Values belong to pixel centres, so the half is taken off first: p.x = 3.5 gives pixel 3
    // alone, 4.0 an even mix of 3 and 4.
    const float fx = p.x - 0.5f;
    const float fy = p.y - 0.5f;
    const int x = static_cast<int>(std::floor(fx));
    const int y = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x);
    const float ty = fy - static_cast<float>(y);
    const float top = At(x, y) * (1 - tx) + At(x + 1, y) * tx;
    const float bottom = At(x, y + 1) * (1 - tx) + At(x + 1, y + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

Canvas::Canvas(int width, int height, Rgba clear)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width * height), clear.WithAlpha(0)) {}

// Source-over for straight alpha; x and y must lie on the canvas. Half-covering paint on an opaque
// pixel mixes evenly, but on a transparent one `keep` is 0, so the paint's own colour is stored
// with alpha 0.5 and the clear colour does not bleed in. The early return also keeps outA above 0
// for the divisions.
void Canvas::Blend(int x, int y, Rgba colour, float coverage) {
    const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& dst = pixels_[Index(x, y)];
    const float outA = a + dst.a * (1 - a);
    const float keep = dst.a * (1 - a);
    dst.r = (colour.r * a + dst.r * keep) / outA;
    dst.g = (colour.g * a + dst.g * keep) / outA;
    dst.b = (colour.b * a + dst.b * keep) / outA;
    dst.a = outA;
}

void Canvas::Fill(const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = shape(p);
            if (d >= 0.5f) {
                // Far outside: the distance says how many pixels to the right cannot be reached
                // either (halved, since some fields only estimate the distance).
                const int skip = static_cast<int>((d - 0.5f) / 2);
                // The loop's own ++x is the missing one: d = 20.5 gives skip 10, so 9 is added
                // here. Without the max, a skip of 0 would step back and repeat this pixel
                // forever.
                x += std::max(skip - 1, 0);
                continue;
            }
            // Coverage falls from 1 to 0 over one pixel across the edge: d = -0.5 is full, 0 is
            // half.
            Blend(x, y, paint(p), std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void Canvas::Shade(const std::function<Rgba(Vector2, Rgba)>& pixel) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Rgba& dst = pixels_[Index(x, y)];
            dst = pixel({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, dst);
        }
}

void Canvas::Stamp(const Mask& mask, Vector2 topLeft, Rgba colour, bool halfTurn,
                   Vector2 turnCentre) {
    Vector2 lo = topLeft;
    Vector2 hi = topLeft + Vector2{static_cast<float>(mask.width), static_cast<float>(mask.height)};
    // Turning swaps the corners, hence the min and max: a box from (10, 20) to (40, 60) turned
    // about (150, 200) spans (260, 340) to (290, 380).
    if (halfTurn) {
        const Vector2 a = turnCentre * 2 - lo;
        const Vector2 b = turnCentre * 2 - hi;
        lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
        hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // One pixel of margin takes in the soft border from Sample; the limits also keep Blend on the
    // canvas.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
    const int x1 = std::min(width_, static_cast<int>(std::ceil(hi.x)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(hi.y)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // A half turn is its own inverse, so the same formula leads back to the unturned mask.
            if (halfTurn) p = turnCentre * 2 - p;
            Blend(x, y, colour, mask.Sample(p - topLeft));
        }
    }
}

bool Canvas::SavePng(const std::string& file, std::string& error) const {
    // Clamping comes before the cast because Shade may have stored components outside 0..1.
    auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Rgba& c : pixels_) {
        bytes.push_back(channel(c.r));
        bytes.push_back(channel(c.g));
        bytes.push_back(channel(c.b));
        bytes.push_back(channel(c.a));
    }
    return engine::SdlPng::SaveRgba(file, width_, height_, bytes.data(), error);
}

}  // namespace assetgen
