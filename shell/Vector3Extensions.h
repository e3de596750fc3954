/*
 * Builds a new vector from the arguments for the components in the method's name and from v for
 * the rest.
 */
#pragma once

#include "engine/Vector3.h"

// The vector with the named components replaced.
class Vector3Extensions {
public:
    Vector3Extensions() = delete;

    static constexpr engine::Vector3 WithX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr engine::Vector3 WithY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr engine::Vector3 WithZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static constexpr engine::Vector3 WithXY(engine::Vector3 v, float x, float y) {
        return {x, y, v.z};
    }
    // For (1, 2, 3) with x 7 and z 9 the result is (7, 2, 9).
    static constexpr engine::Vector3 WithXZ(engine::Vector3 v, float x, float z) {
        return {x, v.y, z};
    }
    static constexpr engine::Vector3 WithYZ(engine::Vector3 v, float y, float z) {
        return {v.x, y, z};
    }
};
