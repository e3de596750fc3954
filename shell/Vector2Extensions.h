/*
 * Builds a changed copy of a vector; v is passed by value, so the caller's stays as it was.
 */
#pragma once

#include "engine/Vector2.h"

// The vector with one component replaced.
class Vector2Extensions {
public:
    Vector2Extensions() = delete;

    static constexpr engine::Vector2 WithX(engine::Vector2 v, float x) { return {x, v.y}; }
    static constexpr engine::Vector2 WithY(engine::Vector2 v, float y) { return {v.x, y}; }
};
