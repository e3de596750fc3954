#pragma once

#include "engine/Vector2.h"

namespace engine {

class Scene;
class GameObject;

// Finds the object a touch lands on: the topmost active, enabled Graphic with raycastTarget set
// whose rectangle contains the point, skipping everything a touch group makes transparent.
//
// Topmost means drawn last, in DrawOrder: a later sibling, a later root or a child lies over
// what comes before it, and a subtree marked drawn last over everything else.
class GraphicRaycaster {
public:
    static GameObject* Raycast(const Scene& scene, Vector2 worldPoint);
    // True when a Graphic of this very object takes touches at the point (groups not counted).
    static bool HitsOwnGraphic(const GameObject& object, Vector2 worldPoint);
};

}  // namespace engine
