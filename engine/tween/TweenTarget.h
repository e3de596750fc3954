#pragma once

#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

// What a tween animates, as Kill-by-target sees it: `key` is the animated thing and `owner`
// the scene object whose destruction ends the tween.
//
// The key of a polymorphic target is the address of its whole object, so a component reached
// through any of its bases (a touch group as a Component or as an IAlphaTarget) has one key.
// A RectTransform's key is its object's Transform: both hold the same position, and stopping
// the animations of a transform must stop its anchored moves too.
struct TweenTarget {
    const void* key = nullptr;
    const GameObject* owner = nullptr;

    template <typename T>
    static TweenTarget Of(const T& target) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return {&target, &target};
        } else if constexpr (std::is_base_of_v<RectTransform, T>) {
            return {&target.transform(), &target.gameObject()};
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return {dynamic_cast<const void*>(&target), &target.gameObject()};
        } else {
            static_assert(std::is_polymorphic_v<T>, "a tween target is a component or object");
            const auto* component = dynamic_cast<const Component*>(&target);
            return {dynamic_cast<const void*>(&target),
                    component ? &component->gameObject() : nullptr};
        }
    }
};

}  // namespace engine
