#include "engine/input/GraphicRaycaster.h"

#include <vector>

#include "engine/DrawOrder.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Walks a subtree in reverse drawing order, so the first hit is the topmost one. `parentBlocks`
// is whether the touch groups above let touches through to this object's level.
//
// Drawn-last subtrees inside are not passed over: each was searched before the subtree around
// it, and as it took no touch then, it takes none now.
GameObject* VisitTopmostFirst(const Transform& t, bool parentBlocks, Vector2 point) {
    GameObject& object = t.gameObject();
    if (!object.activeSelf() || object.isDestroyed()) return nullptr;
    const bool blocks = CanvasGroup::CombineBlocksRaycasts(object, parentBlocks);
    const auto& children = t.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = VisitTopmostFirst(**it, blocks, point)) return hit;
    if (blocks && GraphicRaycaster::HitsOwnGraphic(object, point)) return &object;
    return nullptr;
}

// Whether the touch groups of the object's parents let touches through to it.
bool ParentsBlock(const Transform& t) {
    const Transform* parent = t.parent();
    if (parent == nullptr) return true;
    return CanvasGroup::CombineBlocksRaycasts(parent->gameObject(), ParentsBlock(*parent));
}

}  // namespace

bool GraphicRaycaster::HitsOwnGraphic(const GameObject& object, Vector2 point) {
    // An object carries at most one graphic (an image or a text), as in the scene builders.
    const auto* graphic = object.GetComponent<Graphic>();
    if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) return false;
    const auto* rect = object.GetComponent<RectTransform>();
    return rect && rect->ContainsWorldPoint(point);
}

GameObject* GraphicRaycaster::Raycast(const Scene& scene, Vector2 worldPoint) {
    // The drawn-last subtrees lie over everything, the last drawn topmost. Kept from one touch
    // to the next so that a touch allocates nothing.
    thread_local std::vector<const Transform*> laterPasses;
    DrawOrder::FindLaterPasses(scene, laterPasses);
    for (auto it = laterPasses.rbegin(); it != laterPasses.rend(); ++it)
        if (GameObject* hit = VisitTopmostFirst(**it, ParentsBlock(**it), worldPoint)) return hit;
    const auto& roots = scene.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (GameObject* hit = VisitTopmostFirst(**it, true, worldPoint)) return hit;
    return nullptr;
}

}  // namespace engine
