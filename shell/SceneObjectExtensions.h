#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"

// Operations on scene objects and the objects below them. Inactive objects are included.
class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    // Depth first: the object's own T when it carries `tag`, then each child's results in
    // child order.
    template <typename T>
    static std::vector<T*> GetComponentsInChildrenWithTag(const engine::GameObject& obj,
                                                          const std::string& tag) {
        std::vector<T*> found;
        CollectWithTag(obj, tag, found);
        return found;
    }

    static void SetLayersRecursively(engine::GameObject& obj, int layer);
    // Logs an error and changes nothing when no layer has that name.
    static void SetLayersRecursively(engine::GameObject& obj, const std::string& layerName);
    // Hit areas: whether the graphics take touches.
    static void SetCollidersEnabledRecursively(engine::GameObject& obj, bool enabled);
    // Renderers: whether the graphics are drawn.
    static void SetRenderersEnabledRecursively(engine::GameObject& obj, bool enabled);

    template <typename T>
    static T* GetComponentOrAdd(engine::GameObject& obj) {
        if (T* existing = obj.GetComponent<T>()) return existing;
        return obj.AddComponent<T>();
    }

    // The T of `obj`, or nullptr with an error line naming the missing type and the object.
    template <typename T>
    static T* GetComponentOrDie(const engine::GameObject& obj) {
        T* component = obj.GetComponent<T>();
        if (!component)
            engine::Log::Error("Component of type " + engine::ReadableTypeName<T>() + " not found on '" +
                               GetFullName(obj) + "'");
        return component;
    }

    template <typename T>
    static bool HasComponent(const engine::GameObject& obj) {
        return obj.GetComponent<T>() != nullptr;
    }

    // Re-parents keeping the world position; a null parent makes `go` a root object.
    static void SetParent(engine::GameObject& go, engine::GameObject* parent);
    // Destroyed at the end of the frame.
    static void DestroyObject(engine::GameObject& obj);
    // The names from the root down to `go`, joined by "/".
    static std::string GetFullName(const engine::GameObject& go);

private:
    template <typename T>
    static void CollectWithTag(const engine::GameObject& obj, const std::string& tag,
                               std::vector<T*>& found) {
        if (obj.CompareTag(tag))
            if (T* own = obj.GetComponent<T>()) found.push_back(own);
        for (engine::Transform* child : obj.transform().children())
            CollectWithTag(child->gameObject(), tag, found);
    }
};
