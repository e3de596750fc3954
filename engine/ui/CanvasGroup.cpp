/*
 * Combines touch group settings by walking from an object up through its parents. Flags stop at
 * the first enabled group that has them off, alphas multiply into a product, and both walks end
 * after an object with an ignoreParentGroups group. CombineBlocksRaycasts makes one step of the
 * same rule from the top down, so a change to the rule belongs in all three places.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Combines one flag of the groups from `object` up; `flag` picks it from a group.
template <typename Flag>
bool CombineUp(const GameObject& object, Flag flag) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        bool shielded = false;
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!flag(*g)) return false;
            shielded = shielded || g->ignoreParentGroups;
        }
        // Tested after the object's own groups, so a shielding group's own flag still counts.
        if (shielded) return true;
    }
    return true;
}

}  // namespace

void CanvasGroup::SetAlpha(float value) {
    alpha = std::clamp(value, 0.0f, 1.0f);
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    // Stays 1 without groups; nested alphas of 0.5 and 0.5 give 0.25.
    float product = 1;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        bool shielded = false;
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            product *= std::clamp(g->alpha, 0.0f, 1.0f);
            shielded = shielded || g->ignoreParentGroups;
        }
        if (shielded) break;
    }
    return product;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    return CombineUp(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    return CombineUp(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::CombineBlocksRaycasts(const GameObject& object, bool parentBlocks) {
    // One touch group per object at most; the raycast asks this for every object it passes.
    const auto* g = object.GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) return parentBlocks;
    // A shielding group answers with its own flag even when parentBlocks is false.
    return g->blocksRaycasts && (g->ignoreParentGroups || parentBlocks);
}

}  // namespace engine
