/*
 * Holds a rectangle whose width or height may be negative; the min and max accessors then swap the
 * edges, while center() needs no such case.
 */
#pragma once

#include "engine/Vector2.h"

namespace engine {

// An axis-aligned rectangle in the plane: its lower-left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    // With x = 5 and width = -2, xMin() is 3 and xMax() is 5.
    constexpr float xMin() const { return width < 0 ? x + width : x; }
    constexpr float xMax() const { return width < 0 ? x : x + width; }
    constexpr float yMin() const { return height < 0 ? y + height : y; }
    constexpr float yMax() const { return height < 0 ? y : y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
