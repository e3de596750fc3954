#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"

namespace engine {

// dynamic_cast<T*>(component), with the answer remembered per dynamic type: the way from a
// component to its T part is the same for every object of one class, so only the first cast
// of each class pays for the type walk (and its name compares). Lookups by type ask the same
// questions every frame.
template <typename T>
T* ComponentCast(Component* component) {
    if (component == nullptr) return nullptr;
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t offset;  // kNotA when the class is not a T
    };
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*component);
    char* base = reinterpret_cast<char*>(component);
    for (const Known& k : known)
        if (k.type == type)
            return k.offset == kNotA ? nullptr : reinterpret_cast<T*>(base + k.offset);
    T* cast = dynamic_cast<T*>(component);
    known.push_back({type, cast ? reinterpret_cast<char*>(cast) - base : kNotA});
    return cast;
}

template <typename T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
