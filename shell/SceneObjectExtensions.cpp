/*
 * Applies changes of layer, touch handling or drawing to an object and its whole subtree, and
 * offers small helpers for parenting, destruction and naming. The recursive setters share one
 * walk, ForEachInTree, and differ only in the function they hand to it.
 */
#include "shell/SceneObjectExtensions.h"

#include <functional>

#include "engine/LayerMask.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"

namespace {

// The object itself comes before its children, and the child list is read after `fn` ran, so
// children that `fn` adds to the object are visited too.
void ForEachInTree(engine::GameObject& obj, const std::function<void(engine::GameObject&)>& fn) {
    fn(obj);
    // A copy, as the callee may re-parent.
    const auto children = obj.transform().children();
    for (engine::Transform* child : children) ForEachInTree(child->gameObject(), fn);
}

}  // namespace

void SceneObjectExtensions::SetLayersRecursively(engine::GameObject& obj, int layer) {
    ForEachInTree(obj, [layer](engine::GameObject& o) { o.SetLayer(layer); });
}

void SceneObjectExtensions::SetLayersRecursively(engine::GameObject& obj,
                                                 const std::string& layerName) {
    // The name is resolved once, before the walk, so an unknown layer is found out while the tree
    // is still unchanged.
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::Error("SetLayersRecursively: there is no layer named '" + layerName + "'");
        return;
    }
    SetLayersRecursively(obj, layer);
}

void SceneObjectExtensions::SetCollidersEnabledRecursively(engine::GameObject& obj, bool enabled) {
    ForEachInTree(obj, [enabled](engine::GameObject& o) {
        // An object may carry several graphics, so all of them are set. Only their touch flag
        // changes; they are still drawn as before.
        for (engine::Graphic* graphic : o.GetComponents<engine::Graphic>())
            graphic->raycastTarget = enabled;
    });
}

void SceneObjectExtensions::SetRenderersEnabledRecursively(engine::GameObject& obj, bool enabled) {
    ForEachInTree(obj, [enabled](engine::GameObject& o) {
        for (engine::Graphic* graphic : o.GetComponents<engine::Graphic>())
            graphic->SetEnabled(enabled);
    });
}

void SceneObjectExtensions::SetParent(engine::GameObject& go, engine::GameObject* parent) {
    go.transform().SetParent(parent ? &parent->transform() : nullptr);
}

void SceneObjectExtensions::DestroyObject(engine::GameObject& obj) {
    obj.scene().Destroy(&obj);
}

std::string SceneObjectExtensions::GetFullName(const engine::GameObject& go) {
    std::string name = go.name();
    // Climbs towards the root and puts each parent's name in front: "Card" becomes "Hand/Card",
    // then "Table/Hand/Card". A root object gives just its own name.
    for (const engine::Transform* t = go.transform().parent(); t != nullptr; t = t->parent())
        name = t->gameObject().name() + "/" + name;
    return name;
}
