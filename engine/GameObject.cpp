/*
 * Keeps a scene object's active state and component list, and makes the creation, enable and
 * disable calls that changes to them bring. SetActive first refreshes the cached flags of the
 * whole subtree, then walks it to notify components, so those calls see the new state.
 * AdoptComponent does the same for one added component. While the scene builds a copy, neither
 * makes these calls.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    // Put in directly, as component 0, because AdoptComponent needs transform_ to be set already.
    auto transform = std::make_unique<Transform>();
    transform->Attach(this);
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::RefreshHierarchyFlags() {
    const Transform* parent = transform_->parent();
    // The parent's cached flag is read, not recomputed, so flags must be refreshed from the top
    // down.
    const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy_;
    const bool now = activeSelf_ && parentActive;
    activeInHierarchy_ = now;
    for (Transform* child : transform_->children()) child->gameObject().RefreshHierarchyFlags();
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    scene_->ForgetTagLookups();
}

void GameObject::SetDrawnLast(bool drawnLast) {
    if (drawnLast_ == drawnLast) return;
    drawnLast_ = drawnLast;
    scene_->NoteDrawnLast(this, drawnLast);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    scene_->ForgetTagLookups();
    // Read before the flag changes: under an inactive parent it is false before and after, so no
    // component is called.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    RefreshHierarchyFlags();
    PropagateActivation(wasActive);
}

void GameObject::PropagateActivation(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (wasActive == nowActive || scene_->buildingCopy()) return;
    struct Walker {
        static void Run(GameObject& obj, bool active) {
            const size_t count = obj.components_.size();
            // Components added by a call below lie past count; AdoptComponent sees to their calls
            // itself.
            for (size_t i = 0; i < count && i < obj.components_.size(); ++i) {
                Component* c = obj.components_[i].get();
                if (active) {
                    c->CallAwake();
                    if (c->enabled() && obj.activeInHierarchy()) c->CallOnEnable();
                } else {
                    c->CallOnDisable();
                    c->StopAllCoroutines();
                }
            }
            // A creation step may have switched the object off again; children follow the
            // state the object has now.
            if (active && !obj.activeInHierarchy()) return;
            // A copy, since the calls may change the child list.
            const auto children = obj.transform_->children();
            for (Transform* child : children)
                if (child->gameObject().activeSelf_) Run(child->gameObject(), active);
        }
    };
    Walker::Run(*this, nowActive);
}

Component* GameObject::AdoptComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->Attach(this);
    components_.push_back(std::move(component));
    // Done before the calls below, so that a GetComponent made in them cannot return a remembered
    // null for the new component.
    ForgetLookups();
    // A rectangle added here is the one the rectangles below are stretched in.
    transform_->ForgetWorldPlacement();
    if (!scene_->buildingCopy() && activeInHierarchy()) {
        raw->CallAwake();
        if (raw->enabled() && activeInHierarchy()) raw->CallOnEnable();
    }
    return raw;
}

bool GameObject::SendMessage(const std::string& message) const {
    bool taken = false;
    const size_t count = components_.size();
    // The handler call stands left of ||, so later components still get the message after one took
    // it.
    for (size_t i = 0; i < count; ++i) taken = components_[i]->ReceiveMessage(message) || taken;
    return taken;
}

void GameObject::BroadcastMessage(const std::string& message) const {
    SendMessage(message);
    const auto children = transform_->children();
    for (Transform* child : children) child->gameObject().BroadcastMessage(message);
}

}  // namespace engine
