#pragma once

#include <cstddef>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

// The order a scene is drawn in; touches look for what they land on in the reverse order, so
// that what is drawn over a point is what takes the touch there (GraphicRaycaster).
//
// Hierarchy order, depth first: an object before its children, children and scene roots in
// their order, so a later sibling, a later root or a child lies over what comes before it.
// Depth (z) plays no part. A subtree whose top object is marked drawn last
// (GameObject::SetDrawnLast) leaves its place and comes after everything else: the drawing is
// a first pass over the scene's roots, then one pass for each drawn-last subtree in the order
// the passes meet them (one met inside another comes after that one). Inactive and destroyed
// objects are passed over with everything below them.
class DrawOrder {
public:
    // Calls visit(object) for every object that is drawn, in drawing order. `laterPasses` ends
    // up holding the tops of the later passes, in order (passed in so that its memory is kept
    // from one frame to the next).
    template <typename Visit>
    static void Walk(const Scene& scene, std::vector<const Transform*>& laterPasses,
                     Visit&& visit) {
        laterPasses.clear();
        for (const Transform* root : scene.roots()) WalkPass(*root, false, laterPasses, visit);
        // Walking a later pass may find another one inside it, which goes to the end.
        for (size_t i = 0; i < laterPasses.size(); ++i)
            WalkPass(*laterPasses[i], true, laterPasses, visit);
    }

    // The tops of the later passes, in drawing order, as Walk finds them, but worked out from
    // the scene's marked objects without walking the scene: every touch asks.
    static void FindLaterPasses(const Scene& scene, std::vector<const Transform*>& laterPasses);

private:
    // Whether the pass that reached `object` goes into it. `passTop` is whether the object is
    // the top of the pass; a drawn-last object anywhere else starts a later pass of its own.
    static bool InPass(const GameObject& object, bool passTop) {
        return object.activeSelf() && !object.isDestroyed() && (passTop || !object.drawnLast());
    }

    template <typename Visit>
    static void WalkPass(const Transform& transform, bool passTop,
                         std::vector<const Transform*>& laterPasses, Visit& visit) {
        const GameObject& object = transform.gameObject();
        if (!InPass(object, passTop)) {
            if (InPass(object, true)) laterPasses.push_back(&transform);
            return;
        }
        visit(object);
        for (const Transform* child : transform.children())
            WalkPass(*child, false, laterPasses, visit);
    }
};

}  // namespace engine
