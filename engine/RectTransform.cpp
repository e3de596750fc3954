/*
 * Works out a rectangle's size and corners from its size delta, pivot, anchors and the direct
 * parent's rectangle, recursing upwards while parents have one. Setters go through
 * RectangleChanged, which reports a placement change to the transform; GetWorldCorners compares
 * the transform's stamp and recomputes when it differs. The anchored position isn't stored here
 * but converted to and from the transform's local position on each call.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

namespace {
const RectTransform* ParentRect(const Transform& t) {
    return t.parent() ? t.parent()->gameObject().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

RectTransform::RectTransform(const RectTransform& other)
    : Cloneable(other),
      sizeDelta_(other.sizeDelta_),
      pivot_(other.pivot_),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_) {}

void RectTransform::SetSizeDelta(Vector2 size) {
    sizeDelta_ = size;
    RectangleChanged();
}

void RectTransform::SetPivot(Vector2 pivot) {
    pivot_ = pivot;
    RectangleChanged();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    RectangleChanged();
}

void RectTransform::RectangleChanged() {
    // Not yet on an object: nothing was worked out from it.
    if (attached()) transform().PlacementChanged();
    // Cleared here as well, so this rectangle's next GetWorldCorners recomputes whatever the stamp
    // says.
    worldCornersKnown_ = false;
}

Vector2 RectTransform::size() const {
    const RectTransform* parent = ParentRect(transform());
    if (!parent) return sizeDelta_;
    // Zero when the anchors coincide, so the size is then sizeDelta_. With anchors 0 and 1 in a
    // parent 200 wide, a sizeDelta_.x of -20 gives 180.
    const Vector2 stretch = anchorMax_ - anchorMin_;
    const Vector2 parentSize = parent->size();
    return {sizeDelta_.x + stretch.x * parentSize.x, sizeDelta_.y + stretch.y * parentSize.y};
}

Vector2 RectTransform::localMin() const {
    const Vector2 s = size();
    // The pivot is the local origin: pivot 0.5 and width 100 put the left edge at -50.
    return {-pivot_.x * s.x, -pivot_.y * s.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect(transform());
    if (!parent) return {0, 0};
    // The anchor point for the pivot: between the two anchors, weighted by the pivot.
    const Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                         anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    const Vector2 pmin = parent->localMin();
    const Vector2 psize = parent->size();
    // Measured from the parent's pivot: anchor 0.5 in a parent 200 wide with pivot 0.5 gives -100
    // + 100 = 0.
    return {pmin.x + anchor.x * psize.x, pmin.y + anchor.y * psize.y};
}

Vector2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy() - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 local = position + AnchorReference();
    const Vector3 old = transform().localPosition();
    // Keeps the old z, since anchoring places the object in x and y only.
    transform().SetLocalPosition({local.x, local.y, old.z});
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const uint64_t stamp = transform().PlacementStamp();
    if (!worldCornersKnown_ || worldCornersStamp_ != stamp) {
        WorkOutWorldCorners(worldCorners_);
        worldCornersKnown_ = true;
        worldCornersStamp_ = stamp;
    }
    for (int i = 0; i < 4; ++i) corners[i] = worldCorners_[i];
}

void RectTransform::WorkOutWorldCorners(Vector3 (&corners)[4]) const {
    const Vector2 lo = localMin();
    const Vector2 hi = localMax();
    corners[0] = transform().TransformPoint({lo.x, lo.y, 0});
    corners[1] = transform().TransformPoint({lo.x, hi.y, 0});
    corners[2] = transform().TransformPoint({hi.x, hi.y, 0});
    corners[3] = transform().TransformPoint({hi.x, lo.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
    Vector3 c[4];
    GetWorldCorners(c);
    return QuadContains(c, p);
}

bool RectTransform::QuadContains(const Vector3 (&c)[4], Vector2 p) {
    // Inside a convex quad when the point is on the same side of all four edges (either
    // winding, since a flip about y mirrors the quad).
    int positive = 0;
    int negative = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = c[i];
        const Vector3 b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) ++positive;
        if (cross < 0) ++negative;
    }
    // A point on an edge gives a cross product of 0 and counts for neither side, so the border of
    // a quad with area is inside.
    if (positive > 0 && negative > 0) return false;
    return positive + negative > 0;  // a quad turned to its edge has no area
}

}  // namespace engine
