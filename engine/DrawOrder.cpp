#include "engine/DrawOrder.h"

#include <algorithm>

namespace engine {

namespace {

// Whether a walk reaches the object: it and every parent active and not destroyed.
bool Reached(const Transform& transform) {
    for (const Transform* t = &transform; t != nullptr; t = t->parent())
        if (!t->gameObject().activeSelf() || t->gameObject().isDestroyed()) return false;
    return true;
}

// How many later passes lie around it: its pass is found while walking the one inside them all.
int Nesting(const Transform& transform) {
    int count = 0;
    for (const Transform* t = transform.parent(); t != nullptr; t = t->parent())
        if (t->gameObject().drawnLast()) ++count;
    return count;
}

// The sibling indices from the scene's roots down to the object.
std::vector<int> PathFromRoot(const Transform& transform) {
    std::vector<int> path;
    for (const Transform* t = &transform; t != nullptr; t = t->parent())
        path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void DrawOrder::FindLaterPasses(const Scene& scene, std::vector<const Transform*>& laterPasses) {
    laterPasses.clear();
    for (const GameObject* object : scene.drawnLastObjects())
        if (Reached(object->transform())) laterPasses.push_back(&object->transform());
    if (laterPasses.size() < 2) return;
    // The passes met in the first one come first, then those met inside them, and so on; each
    // round meets its passes in hierarchy order.
    std::stable_sort(laterPasses.begin(), laterPasses.end(),
                     [](const Transform* a, const Transform* b) {
                         const int nestingA = Nesting(*a);
                         const int nestingB = Nesting(*b);
                         if (nestingA != nestingB) return nestingA < nestingB;
                         return PathFromRoot(*a) < PathFromRoot(*b);
                     });
}

}  // namespace engine
