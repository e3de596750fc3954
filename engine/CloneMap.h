#pragma once

#include <unordered_map>

namespace engine {

// Originals to copies, filled while Scene::Instantiate copies a tree of objects.
class CloneMap {
public:
    void Add(const void* original, void* copy) { copies_[original] = copy; }

    // The copy of `original` when it lies inside the copied tree, else `original` itself.
    template <typename T>
    T* Get(T* original) const {
        auto it = copies_.find(original);
        return it == copies_.end() ? original : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const void*, void*> copies_;
};

}  // namespace engine
