/*
 * Keeps one map for the whole process from a scene's address to its registrants. The scene serves
 * purely as a key and is not dereferenced here.
 */
#include "table/ResettableRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace {

using Lists = std::unordered_map<const engine::Scene*, std::vector<IResettable*>>;

Lists& AllLists() {
    static Lists lists;
    return lists;
}

}  // namespace

void ResettableRegistry::Register(const engine::Scene& scene, IResettable* resettable) {
    if (resettable == nullptr) return;
    std::vector<IResettable*>& list = AllLists()[&scene];
    if (std::find(list.begin(), list.end(), resettable) == list.end()) list.push_back(resettable);
}

void ResettableRegistry::Unregister(const IResettable* resettable) {
    Lists& lists = AllLists();
    for (auto it = lists.begin(); it != lists.end();) {
        std::erase(it->second, resettable);
        // Erasing returns the next entry, so the walk stays valid while emptied lists are dropped.
        it = it->second.empty() ? lists.erase(it) : std::next(it);
    }
}

std::vector<IResettable*> ResettableRegistry::Registered(const engine::Scene& scene) {
    const Lists& lists = AllLists();
    const auto it = lists.find(&scene);
    // A lookup with find adds no empty list.
    return it == lists.end() ? std::vector<IResettable*>{} : it->second;
}
