#pragma once

#include <functional>
#include <vector>

#include "engine/Vector2.h"

namespace assetgen {

using engine::Vector2;

// A shape as a signed distance field: the distance in pixels from a point to the shape's
// outline, negative inside. Painting takes its coverage from the distance, so every outline is
// anti-aliased without supersampling. Pixel coordinates run right and down.
using Sdf = std::function<float(Vector2)>;

namespace shape {

Sdf Circle(Vector2 centre, float radius);
Sdf Ellipse(Vector2 centre, Vector2 radii);
// A rectangle with rounded corners, given its centre and half size.
Sdf RoundedBox(Vector2 centre, Vector2 halfSize, float cornerRadius);
// Any simple polygon, either winding.
Sdf Polygon(std::vector<Vector2> points);
// A line from a to b drawn with round ends.
Sdf Capsule(Vector2 a, Vector2 b, float thickness);

Sdf Union(std::vector<Sdf> parts);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf from, Sdf cut);
// The outline of a shape as a band of `width` pixels centred on it.
Sdf Outline(Sdf shape, float width);
// A shape grown (positive) or shrunk (negative) by `amount` pixels.
Sdf Grow(Sdf shape, float amount);

// The shape placed: scaled by `scale`, turned by `degrees` clockwise on the picture (y down)
// about its own origin, then moved to `at`.
Sdf Place(Sdf shape, Vector2 at, float scale = 1, float degrees = 0);
// The shape turned half a turn about `centre` (the lower index and pips of a card).
Sdf HalfTurn(Sdf shape, Vector2 centre);

}  // namespace shape

}  // namespace assetgen
