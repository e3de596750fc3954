/*
 * Turns local position, rotation and scale into world values by way of the parents, and keeps the
 * tree's links and sibling order. World position and rotation are worked out when read and then
 * kept; a change marks them out of date down the tree, skipping branches where nothing is kept.
 * World setters convert into the parent's space and store local values. A move in the tree is
 * DetachFromParent followed directly by AttachTo.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <bit>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

// Links, sibling index and kept world values stay at their defaults, so a copy starts without
// parent or children.
Transform::Transform(const Transform& other)
    : Cloneable(other),
      localPosition_(other.localPosition_),
      localEuler_(other.localEuler_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localRotation() * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse: parents first, then the move, the turn and the scale. For
    // an unrotated root at x 1 with scale 2, world x 7 gives (7 - 1) / 2 = 3.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = localRotation().Inverse() * (inParent - localPosition_);
    auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    return TransformPoint(local) - TransformPoint({0, 0, 0});
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!worldPositionKnown_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldPositionKnown_ = true;
        // Without this mark a change further up would not walk down to here, and the old position
        // would stay.
        NotePlacementKept();
    }
    return worldPosition_;
}

uint64_t Transform::PlacementStamp() const {
    NotePlacementKept();
    return placementStamp_;
}

void Transform::NotePlacementKept() const {
    for (const Transform* t = this; t != nullptr && !t->placementKept_; t = t->parent_)
        t->placementKept_ = true;
}

void Transform::ForgetKeptPlacements() {
    // The mark goes off with the value, so a second change before the next reading stops here. A
    // stamp of 4 becomes 5 and stays 5, which still differs from a keeper's 4.
    placementKept_ = false;
    worldPositionKnown_ = false;
    ++placementStamp_;
    for (Transform* child : children_) child->ForgetWorldPlacement();
}

// Compares bits rather than values: 0 and -0 count as a change, while a NaN with the same bits
// does not.
bool Transform::SameBits(Vector3 a, Vector3 b) {
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    if (SameBits(degrees, localEuler_)) return;  // the same angles make the same quaternion
    localEuler_ = degrees;
    localRotation_ = Quaternion::Euler(degrees);
    ForgetWorldRotation();
    ForgetWorldPlacement();
}

void Transform::ForgetWorldRotation() {
    if (worldRotationStale_) return;
    worldRotationStale_ = true;
    for (Transform* child : children_) child->ForgetWorldRotation();
}

Quaternion Transform::rotation() const {
    if (worldRotationStale_) {
        // Asking the parent first refreshes it too, so a fresh rotation never has a stale one
        // above it; ForgetWorldRotation needs that to stop early.
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        worldRotationStale_ = false;
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    const bool wasActive = gameObject().activeInHierarchy();
    // Read while the old parent still counts; after the move they would follow the new one.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    AttachTo(newParent, newParent ? newParent->childCount() : -1);
    // Only a new parent changes the world placement; a new place among siblings does not.
    ForgetWorldRotation();
    // Needed even though setters follow: they return early when the local values come out
    // unchanged, and then forget nothing.
    ForgetWorldPlacement();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 cannot be
        // divided out, so the world value becomes the local one.
        auto safeDiv = [](float v, float s) { return s == 0 ? v : v / s; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    gameObject().RefreshHierarchyFlags();
    gameObject().PropagateActivation(wasActive);
}

void Transform::DetachFromParent() {
    scene().frameList().OnTreeMove(*this);
    scene().ForgetTagLookups();
    const auto at = static_cast<size_t>(siblingIndex_);
    if (parent_) {
        // The stored index alone picks the entry to erase, so it must be exact at this point.
        auto& siblings = parent_->children_;
        siblings.erase(siblings.begin() + siblingIndex_);
        RenumberSiblings(siblings, at);
    } else {
        scene().RemoveRoot(this);
    }
    parent_ = nullptr;
}

void Transform::AttachTo(Transform* newParent, int index) {
    parent_ = newParent;
    if (newParent) {
        auto& siblings = newParent->children_;
        // With 3 siblings, -1 becomes 0 and the 1 << 30 of SetAsLastSibling becomes 3, the end.
        const auto at = std::clamp(index, 0, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + at, this);
        RenumberSiblings(siblings, static_cast<size_t>(at));
    } else {
        scene().AddRoot(this, index);
    }
}

void Transform::RenumberSiblings(const std::vector<Transform*>& siblings, size_t from) {
    for (size_t i = from; i < siblings.size(); ++i)
        siblings[i]->siblingIndex_ = static_cast<int>(i);
}

void Transform::SetSiblingIndex(int index) {
    Transform* p = parent_;
    // The index counts places after the removal: among children A, B, C, moving A to 1 gives B, A,
    // C.
    DetachFromParent();
    AttachTo(p, index);
}

void Transform::SetAsLastSibling() {
    Transform* p = parent_;
    DetachFromParent();
    AttachTo(p, 1 << 30);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of that name wins and there is no turning back: for "a/b" with two
        // children a, only the first is searched for b.
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
