#pragma once

#include "engine/Letterbox.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Four points in window pixels, in the corner order of RectTransform::GetWorldCorners:
// lower-left, upper-left, upper-right, lower-right of the rectangle (as seen unrotated).
struct ScreenQuad {
    Vector2 corners[4];

    // The point at (u, v) of the rectangle, u across from the left edge, v up from the lower
    // edge, 0..1 inside. Exact for any rotation and flip, since an orthographic view of a flat
    // rectangle is a parallelogram.
    Vector2 At(float u, float v) const;
    Vector2 At(Vector2 uv) const { return At(uv.x, uv.y); }
    // The part of the rectangle that `area` covers in (u, v) units.
    ScreenQuad Sub(const Rect& area) const;
    ScreenQuad Offset(Vector2 pixels) const;
    // True when its edges run along the window's axes (no rotation other than quarter turns).
    bool IsAxisAligned(float tolerance = 0.01f) const;
    // Moved by less than a pixel so that its first corner sits on a whole pixel; text and
    // pictures drawn unrotated stay crisp this way.
    ScreenQuad SnappedToPixels() const;
    // Every corner on its nearest whole pixel. Pieces of one picture that meet along a line
    // (the patches of a sliced image) then meet on a pixel edge, with no half-covered seam.
    ScreenQuad RoundedToPixels() const;
    // Twice the signed area; zero when the rectangle is seen edge on.
    float DoubleArea() const;
};

// Where scene objects appear in the window: world point -> camera -> design canvas ->
// letterboxed window pixels. Without a camera the world is the design canvas itself.
class QuadProjection {
public:
    QuadProjection(const Camera* camera, const Letterbox& letterbox);

    Vector2 WorldToWindow(Vector3 world) const;
    // A direction on the design canvas (x right, y up) in window pixels (y down).
    Vector2 DesignVectorToWindow(Vector2 design) const;
    ScreenQuad Project(const Vector3 (&worldCorners)[4]) const;
    ScreenQuad Project(const RectTransform& rect) const;

    const Letterbox& letterbox() const { return letterbox_; }

private:
    Vector2 canvasOrigin_;
    Vector2 canvasPerWorldX_{1, 0};
    Vector2 canvasPerWorldY_{0, 1};
    Letterbox letterbox_;
};

}  // namespace engine
