/*
 * Turns world points into window pixels and works on the resulting quads. The constructor samples
 * the camera into an origin and two axis vectors, so WorldToWindow needs only two scaled additions
 * before the letterbox mapping. Both Project overloads go through it, and the ScreenQuad methods
 * leave the quad they are called on unchanged.
 */
#include "engine/QuadProjection.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace engine {

// Built from three corners; corners[2] isn't read, so the quad has to be a parallelogram for (1,
// 1) to land on it.
Vector2 ScreenQuad::At(float u, float v) const {
    const Vector2 origin = corners[0];
    const Vector2 across = corners[3] - corners[0];
    const Vector2 up = corners[1] - corners[0];
    return origin + across * u + up * v;
}

ScreenQuad ScreenQuad::Sub(const Rect& area) const {
    const float u0 = area.x;
    const float v0 = area.y;
    const float u1 = area.x + area.width;
    const float v1 = area.y + area.height;
    return {{At(u0, v0), At(u0, v1), At(u1, v1), At(u1, v0)}};
}

ScreenQuad ScreenQuad::Offset(Vector2 pixels) const {
    return {{corners[0] + pixels, corners[1] + pixels, corners[2] + pixels, corners[3] + pixels}};
}

bool ScreenQuad::IsAxisAligned(float tolerance) const {
    for (int i = 0; i < 4; ++i) {
        const Vector2 edge = corners[(i + 1) % 4] - corners[i];
        if (std::fabs(edge.x) > tolerance && std::fabs(edge.y) > tolerance) return false;
    }
    return true;
}

ScreenQuad ScreenQuad::SnappedToPixels() const {
    const Vector2 first = corners[0];
    // One shift for all four corners keeps size and shape: a first corner at (10.3, 5.8) moves the
    // quad by (-0.3, 0.2).
    return Offset({std::round(first.x) - first.x, std::round(first.y) - first.y});
}

ScreenQuad ScreenQuad::RoundedToPixels() const {
    ScreenQuad rounded = *this;
    for (Vector2& corner : rounded.corners) corner = {std::round(corner.x), std::round(corner.y)};
    return rounded;
}

float ScreenQuad::DoubleArea() const {
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % 4];
        // Shoelace term; the sum changes sign when the quad is mirrored, as its winding reverses.
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

QuadProjection::QuadProjection(const Camera* camera, const Letterbox& letterbox)
    : letterbox_(letterbox) {
    if (!camera) return;
    // The camera is orthographic, so its view is affine in x and y and depth does not move a
    // point: three sample points capture it once per frame instead of once per corner.
    canvasOrigin_ = camera->WorldToScreenPoint({0, 0, 0}).xy();
    // Subtracting the origin leaves the canvas movement per world unit, so canvasOrigin_ has to be
    // set first.
    canvasPerWorldX_ = camera->WorldToScreenPoint({1, 0, 0}).xy() - canvasOrigin_;
    canvasPerWorldY_ = camera->WorldToScreenPoint({0, 1, 0}).xy() - canvasOrigin_;
}

Vector2 QuadProjection::WorldToWindow(Vector3 world) const {
    return letterbox_.DesignToWindow(canvasOrigin_ + canvasPerWorldX_ * world.x +
                                     canvasPerWorldY_ * world.y);
}

Vector2 QuadProjection::DesignVectorToWindow(Vector2 design) const {
    // A direction has no place, so scale and the y flip apply but no letterbox offset.
    return {design.x * letterbox_.scale(), -design.y * letterbox_.scale()};
}

ScreenQuad QuadProjection::Project(const Vector3 (&worldCorners)[4]) const {
    ScreenQuad quad;
    for (int i = 0; i < 4; ++i) quad.corners[i] = WorldToWindow(worldCorners[i]);
    return quad;
}

ScreenQuad QuadProjection::Project(const RectTransform& rect) const {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    return Project(corners);
}

}  // namespace engine
