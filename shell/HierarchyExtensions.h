#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

// Searches and turns on the transform tree. Inactive objects are included.
class HierarchyExtensions {
public:
    HierarchyExtensions() = delete;

    // The first object named `name`: `transform` itself, then depth first through the children
    // in child order; nullptr when there is none.
    static engine::Transform* Search(engine::Transform& transform, const std::string& name);
    // Every child is destroyed at the end of the frame; until then they are still children.
    static void DestroyChildren(engine::Transform& transform);
    // Turns about the vertical (y) axis so that the forward (z) direction faces `point`; no turn
    // when `point` lies straight above or below.
    static void LookAtY(engine::Transform& transform, engine::Vector3 point);
    // Turns in the plane (about the own z axis) so that the up direction points at the target.
    static void LookAt2D(engine::Transform& tr, const engine::Transform& target);
    static void LookAt2D(engine::Transform& tr, engine::Vector3 pos);
    // Everything at and below `transform` whose tag is one of `tags`: each child's results in
    // child order, then `transform` itself.
    static std::vector<engine::Transform*> FindChildrenByTag(engine::Transform& transform,
                                                             const std::vector<std::string>& tags);
    static std::vector<engine::GameObject*> FindChildrenByTag(engine::GameObject& obj,
                                                              const std::vector<std::string>& tags);
};
