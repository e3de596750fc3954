#pragma once

#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TypeName.h"

namespace engine {

// Base of components that exist once in the scene:
//   class Mixer : public Cloneable<Mixer, Singleton<Mixer>> { ... };
// Singleton<T>::Instance() gives the stored instance; without one it looks for a T in the
// current scene (inactive objects included) and otherwise creates an object carrying a new T.
// Instance() also serves a component type X that does not derive from Singleton<X>; such a type
// has no stored reference and is looked up on each call.
//
// The creation step stores the component when it is a T; a subclass that overrides Awake calls
// Singleton<T>::Awake() first. The reference is dropped when the component goes away (its object
// destroyed or its scene ended), so it never outlives the instance. T must be a complete type
// where a class derives from Singleton<T>.
template <typename T>
class Singleton : public Component {
public:
    static T* Instance() {
        Scene* scene = Scene::Current();
        if constexpr (kStored) {
            // An instance of a scene that is not the current one is left to that scene.
            if (instance_ && (!scene || &instance_->scene() == scene)) return instance_;
        }
        if (!scene) {
            Log::Error("Singleton<" + ReadableTypeName<T>() + ">: no current scene");
            return nullptr;
        }
        T* found = scene->template FindObjectOfType<T>(true);
        if (!found) found = Create(*scene);
        if constexpr (kStored) Store(found);
        return found;
    }

    // The stored instance without looking up or creating one (nullptr when none).
    static T* StoredInstance() { return instance_; }

protected:
    Singleton() = default;
    Singleton(const Singleton& other) : Component(other) {}
    ~Singleton() override {
        if (owner_ == this) Store(nullptr);
    }

    void Awake() override {
        // A subclass of Singleton<T> that is not itself a T (a popup on the singleton base of the
        // service it opens) leaves the stored T alone.
        if (T* self = dynamic_cast<T*>(this)) Store(self);
    }

private:
    static constexpr bool kStored = std::is_base_of_v<Singleton<T>, T>;

    static T* Create(Scene& scene) {
        GameObject* holder =
            scene.CreateGameObject("Singleton<" + ReadableTypeName<T>() + ">");
        return holder->AddComponent<T>();
    }

    static void Store(T* instance) {
        if constexpr (kStored) {
            instance_ = instance;
            owner_ = instance;
        }
    }

    static inline T* instance_ = nullptr;
    // The base part of the stored instance, compared (never dereferenced) on destruction.
    static inline const Singleton* owner_ = nullptr;
};

}  // namespace engine
