#pragma once

#include "engine/Vector3.h"

namespace engine {

// A rotation. Euler angles are in degrees and applied z first, then x, then y, so a card lying
// in the table's plane turns about z and flips about y.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static Quaternion Identity() { return {}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
};

}  // namespace engine
