/*
 * Finds components by type on an object and those below or above it, by running the single-object
 * lookups at each step through the transforms.
 */
#pragma once

// Template searches of GameObject that need the transform tree.

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Ends the whole branch: nothing below an inactive object can be active in the hierarchy.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform().children())
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* own : GetComponents<T>()) out.push_back(own);
    for (Transform* child : transform().children()) {
        auto below = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    // The nearest object with a T wins; inactive ones count too, since no flag is checked.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine
