#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentCast.h"

namespace engine {

class Scene;
class Transform;

// A scene object: a name, a tag, an active flag, a transform and components. Owned by its scene;
// create with Scene::CreateGameObject, remove with Scene::Destroy.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Drawn after everything else, over it, and so the first to take touches (DrawOrder): what
    // must pass over the whole scene, like things carried across it.
    bool drawnLast() const { return drawnLast_; }
    void SetDrawnLast(bool drawnLast);

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active and every parent active. Kept up to date on every change of an active flag or a
    // parent, because the frame loop asks it for every component twice per frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroyed() const { return destroyed_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AdoptComponent(std::move(owned));
        return raw;
    }

    // The first component that is a T. Answers are remembered per type until the object's
    // components change, since touch tests and layouts ask the same questions every frame.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const auto& [cachedType, found] : lookupCache_)
            if (cachedType == type) return static_cast<T*>(found);
        T* result = nullptr;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get())) {
                result = t;
                break;
            }
        }
        // Stored as void* so that a T reached through a second base keeps its own address.
        lookupCache_.emplace_back(type, result);
        return result;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }

    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs the message handlers of this object's components; false when none took it.
    bool SendMessage(const std::string& message) const;
    // SendMessage to this object and every object below it.
    void BroadcastMessage(const std::string& message) const;

    // Adds an already made component (used by AddComponent and by copying).
    Component* AdoptComponent(std::unique_ptr<Component> component);

private:
    friend class Scene;
    friend class Transform;

    // Called when the active-in-hierarchy state of this object may have changed.
    void PropagateActivation(bool wasActive);
    // Recomputes activeInHierarchy for this object and everything below it.
    void RefreshHierarchyFlags();
    void MarkDestroyed() { destroyed_ = true; }
    void ForgetLookups() { lookupCache_.clear(); }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool drawnLast_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    // Where the scene keeps this object (Scene::objects_), so that it goes in constant time.
    size_t sceneIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<const std::type_info*, void*>> lookupCache_;
};

}  // namespace engine

#include "engine/GameObjectSearch.h"
