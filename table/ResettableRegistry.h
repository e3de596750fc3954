#pragma once

#include <vector>

#include "table/IResettable.h"

namespace engine {
class Scene;
}

// The resettables of each scene, in registration order. Cards, hands and deadwood counters
// register here on creation, before the match controller may exist, so the list is kept per
// scene rather than on the controller; the controller reads it to reset a round.
//
// Entries are non-owning: every registrant unregisters when it is destroyed, and a scene's list
// disappears with its last entry, so a later scene at the same address starts empty.
class ResettableRegistry {
public:
    // Appends `resettable` to the scene's list; a null or an already registered entry is ignored.
    static void Register(const engine::Scene& scene, IResettable* resettable);
    // Removes `resettable` from whichever list holds it.
    static void Unregister(const IResettable* resettable);
    // A copy of the scene's list, so a caller may reset entries while others come and go.
    static std::vector<IResettable*> Registered(const engine::Scene& scene);
};
