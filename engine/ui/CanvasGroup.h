#pragma once

#include "engine/Component.h"
#include "engine/tween/IAlphaTarget.h"

namespace engine {

class GameObject;

// A touch group: alpha, interactable and touch flag (blocksRaycasts) for an object and
// everything under it. Settings combine down the tree: alphas multiply, and a flag is on only
// when it is on in every group above, up to and including the nearest group with
// ignoreParentGroups set (which shields its part of the tree from the groups above it).
// With blocksRaycasts off, the objects are transparent to touches and drops: a press reaches
// whatever lies beneath. With interactable off, controls (Button, Slider, Toggle, InputField)
// ignore touches but still block them.
class CanvasGroup : public Cloneable<CanvasGroup>, public IAlphaTarget {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float value) override;

    // The combined settings of the groups on `object` and above it; enabled groups only.
    static float GroupAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    // The raycast flag of `object` given the combined flag of its parent (for walks down the
    // tree that already know it).
    static bool CombineBlocksRaycasts(const GameObject& object, bool parentBlocks);
};

}  // namespace engine
