/*
 * Walks the transform tree recursively to find objects by name or tag, and turns single transforms
 * towards a point. The searches return plain pointers into the live tree, so a result is good only
 * as long as its object exists. The two kinds of turn differ in their frame: LookAtY works out an
 * absolute world angle, LookAt2D a correction to the present one.
 */
#include "shell/HierarchyExtensions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Quaternion.h"
#include "engine/Scene.h"

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// All levels of the recursion append to the same `found`, so the order of the results is the order
// of the walk. An empty `tags` matches nothing.
void CollectByTag(engine::Transform& t, const std::vector<std::string>& tags,
                  std::vector<engine::Transform*>& found) {
    for (engine::Transform* child : t.children()) CollectByTag(*child, tags, found);
    if (std::find(tags.begin(), tags.end(), t.gameObject().tag()) != tags.end())
        found.push_back(&t);
}

}  // namespace

engine::Transform* HierarchyExtensions::Search(engine::Transform& transform,
                                               const std::string& name) {
    if (transform.gameObject().name() == name) return &transform;
    for (engine::Transform* child : transform.children())
        if (engine::Transform* found = Search(*child, name)) return found;
    return nullptr;
}

void HierarchyExtensions::DestroyChildren(engine::Transform& transform) {
    // Destruction waits for the end of the frame, so the child list does not shrink while it is
    // walked.
    for (engine::Transform* child : transform.children())
        transform.gameObject().scene().Destroy(&child->gameObject());
}

void HierarchyExtensions::LookAtY(engine::Transform& transform, engine::Vector3 point) {
    const engine::Vector3 toPoint = point - transform.position();
    if (toPoint.x == 0 && toPoint.z == 0) return;
    // x comes before z because the angle is measured from the forward axis: a point straight along
    // +x gives atan2(1, 0), a yaw of 90 degrees. The whole rotation is replaced below, so an
    // earlier tilt about x or z is lost.
    const float yaw = std::atan2(toPoint.x, toPoint.z) * kRadToDeg;
    transform.SetRotation(engine::Quaternion::Euler({0, yaw, 0}));
}

void HierarchyExtensions::LookAt2D(engine::Transform& tr, const engine::Transform& target) {
    LookAt2D(tr, target.position());
}

void HierarchyExtensions::LookAt2D(engine::Transform& tr, engine::Vector3 pos) {
    // In the object's own space the up direction is (0, 1), so the angle found is how far the
    // object still has to turn, hence the addition below. A target at local (1, 0) gives 90
    // degrees, negated to -90.
    const engine::Vector3 local = tr.InverseTransformPoint(pos);
    if (local.x == 0 && local.y == 0) return;
    // A turn about the own z axis is a change of the local z angle (z is applied first).
    engine::Vector3 euler = tr.localEulerAngles();
    euler.z += -std::atan2(local.x, local.y) * kRadToDeg;
    tr.SetLocalEulerAngles(euler);
}

std::vector<engine::Transform*> HierarchyExtensions::FindChildrenByTag(
    engine::Transform& transform, const std::vector<std::string>& tags) {
    std::vector<engine::Transform*> found;
    CollectByTag(transform, tags, found);
    return found;
}

std::vector<engine::GameObject*> HierarchyExtensions::FindChildrenByTag(
    engine::GameObject& obj, const std::vector<std::string>& tags) {
    std::vector<engine::GameObject*> objects;
    for (engine::Transform* t : FindChildrenByTag(obj.transform(), tags))
        if (t) objects.push_back(&t->gameObject());
    return objects;
}
