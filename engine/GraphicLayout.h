#pragma once

#include <vector>

#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

// Which part of a graphic's rectangle shows which part of its picture. Everything is in the
// rectangle's (u, v) units: 0..1 across from the left, 0..1 up from the bottom; picture
// coordinates use the same orientation (the drawing code turns them into texture rows).
namespace GraphicLayout {

struct Patch {
    Rect area;     // where in the rectangle
    Rect picture;  // which part of the picture
};

// A fan of triangles (centre first, then the outline in order) for radial fills; picture
// coordinates equal the (u, v) of each point.
using Fan = std::vector<Vector2>;

// The visible part of a Horizontal or Vertical fill.
Patch LinearFill(Image::FillMethod method, int fillOrigin, float amount);

// The visible part of a radial fill as a triangle fan: Radial360 turns about the centre starting
// at fillOrigin 0 bottom, 1 right, 2 top, 3 left; Radial180 about the middle of edge fillOrigin
// (0 bottom, 1 left, 2 top, 3 right); Radial90 about corner fillOrigin (0 lower-left,
// 1 upper-left, 2 upper-right, 3 lower-right). Empty when nothing shows.
Fan RadialFill(Image::FillMethod method, int fillOrigin, bool clockwise, float amount);

// Nine patches of a picture with a fixed border: corners keep their size, edges stretch one
// way, the middle both. Borders shrink evenly when the rectangle is too small for them.
std::vector<Patch> Sliced(Vector2 rectSize, Vector2 pictureSize, float border);

// The largest area with the picture's proportions, centred in the rectangle.
Rect AspectFit(Vector2 rectSize, Vector2 pictureSize);

// Where a block of `contentSize` sits in a rectangle of `rectSize` for the alignment. A block
// larger than the rectangle spills out on the sides away from the alignment.
Rect Aligned(Vector2 rectSize, Vector2 contentSize, Text::Alignment alignment);

// How many pieces per side a quad of `pixelArea` square pixels, showing a picture whose texel
// coordinates reach `texelExtent`, must be cut into so that area x extent of each piece stays
// under `limit`. The software renderer's triangle filler overflows above such a product.
int SplitCount(float pixelArea, float texelExtent, double limit);

}  // namespace GraphicLayout

}  // namespace engine
