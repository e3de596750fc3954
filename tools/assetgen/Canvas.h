#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Sdf.h"

namespace assetgen {

// A colour with straight (not premultiplied) alpha, components 0..1.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static Rgba Hex(unsigned rgb, float alpha = 1);
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Rgba Mix(Rgba x, Rgba y, float t);
};

// What colour a shape is painted with at a point: plain, or a gradient.
using Paint = std::function<Rgba(Vector2)>;
Paint Solid(Rgba colour);
// From `top` at y0 to `bottom` at y1.
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom);
Paint RadialGradient(Vector2 centre, float radius, Rgba inner, Rgba outer);

// An alpha mask (a rendered text) placed on the canvas.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;
    float At(int x, int y) const;
    // Bilinear sample at a point in the mask's pixels.
    float Sample(Vector2 p) const;
};

// A picture being drawn: shapes are painted over each other with anti-aliased edges. Pixels
// never painted stay transparent but keep the clear colour, so scaling the picture later does
// not darken its edges.
class Canvas {
public:
    Canvas(int width, int height, Rgba clear);

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    Vector2 centre() const { return size() / 2; }

    void Fill(const Sdf& shape, const Paint& paint);
    void Fill(const Sdf& shape, Rgba colour) { Fill(shape, Solid(colour)); }
    // Paints every pixel through `pixel`, which gets the pixel centre and the colour there.
    void Shade(const std::function<Rgba(Vector2, Rgba)>& pixel);
    // A mask whose top-left corner sits at `topLeft`, optionally turned half a turn about
    // `turnCentre` together with it.
    void Stamp(const Mask& mask, Vector2 topLeft, Rgba colour, bool halfTurn = false,
               Vector2 turnCentre = {});

    Rgba At(int x, int y) const { return pixels_[Index(x, y)]; }
    // False, with the reason in `error`, when the file could not be written.
    bool SavePng(const std::string& file, std::string& error) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y * width_ + x); }
    void Blend(int x, int y, Rgba colour, float coverage);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace assetgen
