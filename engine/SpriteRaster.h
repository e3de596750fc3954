#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/MipImage.h"
#include "engine/PixelRect.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace engine {

// A picture turned, scaled, mirrored and tinted into window pixels once, so that drawing it
// again is a plain copy. Used where the renderer works without a graphics card: its own
// triangle filler takes a millisecond per card and samples the nearest texel only, while the
// picture made here is filtered from the mip level that fits and blended at its edges.
namespace SpriteRaster {

// Outside the picture part: for a rectangle seen straight the edge pixels repeat, so the
// picture ends exactly at its rounded rectangle; for a turned one it is transparent, so the
// edge fades over a pixel instead of showing steps.
enum class Edge { Clamp, Transparent };

// Where the picture part lands, in window pixels (y down): its lower-left corner, and the
// vectors along its full width and up its full height. Any parallelogram: turns, mirrors and
// unequal scales alike.
struct Placement {
    Vector2 origin;
    Vector2 across;
    Vector2 up;
};

// Multiplies colour and alpha, as a colour modulation does: 255 keeps the channel.
struct Tint {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
};

// Straight (not premultiplied) ARGB words, 0xAARRGGBB, for blending over the frame. (x, y) is
// the window pixel of the first one, in the placement's coordinates.
struct Raster {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t At(int px, int py) const { return pixels[static_cast<size_t>(py) * width + px]; }
};

// The part `picture` of `source` ((u, v) units, v up from the bottom, like GraphicLayout) as
// it appears at `placement`. Each window pixel samples the picture at its centre with
// bilinear filtering. Empty when the placement has no area.
Raster Draw(MipImage& source, const Rect& picture, const Placement& placement, Tint tint,
            Edge edge);
// The mip level Draw samples for this placement; -1 when it draws nothing. Draw makes the
// level when it is missing, and only reads the image once it exists, so pictures whose levels
// were made first may be drawn on several threads at once.
int LevelFor(const MipImage& source, const Rect& picture, const Placement& placement);
// The same into `out`, whose memory is reused: a card in motion is drawn anew every frame.
void Draw(MipImage& source, const Rect& picture, const Placement& placement, Tint tint, Edge edge,
          Raster& out);

// How many of the samples Draw takes without checking the part's bounds would have reached
// outside it (none, if Draw is right): the same drawing through a sampler that checks them.
size_t FastReadsOutsidePart(MipImage& source, const Rect& picture, const Placement& placement,
                            Edge edge);

// `base` (drawn untinted) tinted afterwards: the same as drawing with the tint, to a level of
// rounding. A card's shadow is its own picture tinted, so it costs one pass over the card's
// pixels instead of a second filtering.
Raster Tinted(const Raster& base, Tint tint);
void Tinted(const Raster& base, Tint tint, Raster& out);

// A large rectangle (in the raster's coordinates, like x and y) of wholly opaque pixels: what
// is drawn under it cannot show. Grown row by row from the middle, so it fits pictures opaque
// about their centre such as cards, turned or not; empty when the middle is not opaque.
PixelRect OpaqueArea(const Raster& raster);

// The window pixels a placement may touch with the given edge: the rounded rectangle for
// Clamp, the covering pixels plus a pixel of fade for Transparent.
void Bounds(const Placement& placement, Edge edge, int& x0, int& y0, int& x1, int& y1);

}  // namespace SpriteRaster

}  // namespace engine
