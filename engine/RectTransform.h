#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// The rectangle of a user-interface object or card: size, pivot and anchors, beside the
// object's Transform. The rectangle is centred on the pivot in the object's local plane.
// anchoredPosition is the pivot's place relative to the anchor point in the parent's rectangle
// (or the parent's origin when the parent has no rectangle); it is stored in the Transform's
// local position, so both views always agree.
class RectTransform : public Cloneable<RectTransform> {
public:
    RectTransform() = default;
    explicit RectTransform(Vector2 size) : sizeDelta_(size) {}
    // A copy keeps nothing of the original's remembered corners.
    RectTransform(const RectTransform& other);

    // A change of the rectangle changes the corners of this one and of the stretched ones
    // below it.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vector2 min, Vector2 max);

    // Width and height: the size plus the stretch between the anchors.
    Vector2 size() const;
    // Lower-left corner of the rectangle in local units, relative to the pivot.
    Vector2 localMin() const;
    Vector2 localMax() const { return localMin() + size(); }

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // True when the world point lies inside the rectangle as seen by an orthographic camera
    // looking along z (rotations about x and y narrow it, as they do on screen).
    bool ContainsWorldPoint(Vector2 world) const;
    // The same test for a quad given by its corners, in the order GetWorldCorners gives them.
    static bool QuadContains(const Vector3 (&corners)[4], Vector2 point);
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    // Remembered until the placement of the transform (or of one above it) or a rectangle
    // changes: touch tests and drawing ask for them many times a frame.
    void GetWorldCorners(Vector3 (&corners)[4]) const;

private:
    Vector2 AnchorReference() const;
    void WorkOutWorldCorners(Vector3 (&corners)[4]) const;
    void RectangleChanged();

    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    mutable Vector3 worldCorners_[4]{};
    // The transform's placement stamp the corners were made at; they are known while they
    // agree.
    mutable bool worldCornersKnown_ = false;
    mutable uint64_t worldCornersStamp_ = 0;
};

}  // namespace engine
