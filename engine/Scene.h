#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/FrameList.h"
#include "engine/GameObject.h"
#include "engine/InvokeScheduler.h"
#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/Transform.h"

namespace engine {

class TweenManager;
class EventSystem;

// Owns the objects of one scene and runs its frames. The newest scene is the current one
// unless another is made current; game code reaches it through Scene::Current().
//
// A frame (Step) runs: touch events, Start of new components and Update of all, delayed calls,
// step routines, value animations, deferred destruction.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    static Scene* Current();
    void MakeCurrent();

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deep copy of an object, its children and components, placed under `parent` with the
    // original's local values. The copy runs its own creation step.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // Searches over active objects, depth first in hierarchy order.
    GameObject* Find(const std::string& name) const;
    // Remembered until an object is made, moved, switched, tagged or destroyed: the camera and
    // the card holder are asked for by every touch and every card.
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* root : roots_)
            if (T* found = root->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : roots_) {
            auto found = root->gameObject().GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }

    // The one object of its kind that the scene's components ask for often (the table's
    // controller), registered by that object while it lives: found without a search, and per
    // scene, so that two scenes never reach each other's. A newer registration takes the
    // place; Unregister only removes the object that holds it.
    template <typename T>
    void Register(T& object) {
        Registration(typeid(T)) = &object;
    }
    template <typename T>
    void Unregister(const T& object) {
        if (RegisteredAs(typeid(T)) == &object) Registration(typeid(T)) = nullptr;
    }
    template <typename T>
    T* Registered() const {
        return static_cast<T*>(RegisteredAs(typeid(T)));
    }

    const std::vector<Transform*>& roots() const { return roots_; }
    // The objects marked drawn last (GameObject::SetDrawnLast), in the order they were marked.
    const std::vector<GameObject*>& drawnLastObjects() const { return drawnLast_; }
    size_t objectCount() const { return objects_.size(); }

    // One frame of `unscaledDelta` seconds.
    void Step(float unscaledDelta);
    // Runs the end-of-frame destruction now (for set-up code outside a frame).
    void FlushDestroyed();
    // Every delayed call, step routine and value animation ends without effect (no completion,
    // no callback), as in a scene where none was ever started: for reusing a scene.
    void StopEverythingUnderWay();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // The scene's free draws; seeded by whoever wants its games replayable (the sim, tests).
    RandomSource& random() { return random_; }
    InvokeScheduler& invokes() { return invokes_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    EventSystem& events() { return *events_; }

    FrameList& frameList() { return frameList_; }
    // Something that a search by tag could see changed.
    void ForgetTagLookups() { tagLookups_.clear(); }

    // True while objects are being copied: components are attached without lifecycle calls.
    bool buildingCopy() const { return buildingCopy_; }

private:
    friend class Transform;
    friend class GameObject;

    void AddRoot(Transform* root, int index);
    void RemoveRoot(Transform* root);
    void NoteDrawnLast(GameObject* object, bool drawnLast);
    void DestroyNow(GameObject* object);
    // The object and everything below it told and unhooked, children first, each appended to
    // `gone`; Free then releases them. Apart, so that no component's teardown finds an object
    // destroyed with it already freed (an input field hides the caret of its child's text).
    void TearDown(GameObject* object, std::vector<GameObject*>& gone);
    void Free(const std::vector<GameObject*>& gone);
    GameObject* CopyTree(const GameObject& original, Transform* parent, class CloneMap& map);
    void*& Registration(std::type_index type);
    void* RegisteredAs(std::type_index type) const;

    Clock clock_;
    RandomSource random_;
    InvokeScheduler invokes_{clock_};
    RoutineScheduler routines_{clock_};
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> events_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<GameObject*> drawnLast_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    bool buildingCopy_ = false;
    FrameList frameList_{*this};
    mutable std::vector<std::pair<std::string, GameObject*>> tagLookups_;
    std::vector<std::pair<std::type_index, void*>> registered_;
    Scene* previousCurrent_ = nullptr;
};

}  // namespace engine
