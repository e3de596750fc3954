#pragma once

#include "engine/Rect.h"

class RectExtensions {
public:
    RectExtensions() = delete;

    // True when the rectangles overlap or touch along an edge or at a corner.
    static constexpr bool Intersects(const engine::Rect& source, const engine::Rect& rect) {
        return source.xMin() <= rect.xMax() && rect.xMin() <= source.xMax() &&
               source.yMin() <= rect.yMax() && rect.yMin() <= source.yMax();
    }
};
