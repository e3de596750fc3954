/*
 * Keeps sprites and template factories in two maps that are filled by registration and then
 * queried by exact name. A failed sprite lookup or instantiation is logged and gives back an empty
 * sprite or nullptr. Both Instantiate overloads end in the one that takes a scene, which looks up
 * the factory and runs it.
 */
#include "engine/Assets.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Assets& Assets::Instance() {
    static Assets registry;
    return registry;
}

void Assets::RegisterSprite(Sprite sprite) {
    // The key is a separate copy, so it does not depend on the sprite that the same call moves
    // from.
    std::string path = sprite.path;
    sprites_.insert_or_assign(std::move(path), std::move(sprite));
}

Sprite Assets::LoadSprite(const std::string& path) const {
    auto it = sprites_.find(path);
    if (it != sprites_.end()) return it->second;
    Log::Error("Assets: no picture at '" + path + "'");
    return {};
}

bool Assets::HasSprite(const std::string& path) const {
    return sprites_.count(path) != 0;
}

void Assets::RegisterTemplate(std::string name, TemplateFactory factory) {
    templates_.insert_or_assign(std::move(name), std::move(factory));
}

bool Assets::HasTemplate(const std::string& name) const {
    return templates_.count(name) != 0;
}

GameObject* Assets::Instantiate(const std::string& name, Transform* parent) const {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("Assets: cannot create '" + name + "' without a current scene");
        return nullptr;
    }
    return Instantiate(name, *scene, parent);
}

GameObject* Assets::Instantiate(const std::string& name, Scene& scene, Transform* parent) const {
    auto it = templates_.find(name);
    // An empty factory counts as a missing template, since calling an empty std::function would
    // throw.
    if (it == templates_.end() || !it->second) {
        Log::Error("Assets: no template named '" + name + "'");
        return nullptr;
    }
    GameObject* object = it->second(scene, parent);
    if (!object) Log::Error("Assets: the template '" + name + "' built nothing");
    return object;
}

std::vector<std::string> Assets::LoadAll(const std::string& folder) const {
    std::string prefix = folder;
    // "Cards" becomes "Cards/", so "CardsOld/x" does not match. An empty folder stays empty and
    // matches every template.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> names;
    // The map is sorted, so the folder's names form one run in name order.
    for (auto it = templates_.lower_bound(prefix);
         it != templates_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        names.push_back(it->first);
    return names;
}

std::string Assets::LeafName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Assets::UnloadUnusedAssets() {
    if (unloadHandler_) unloadHandler_();
}

void Assets::Clear() {
    sprites_.clear();
    templates_.clear();
    // The handler goes too, so UnloadUnusedAssets does nothing until one is set again.
    unloadHandler_ = nullptr;
}

}  // namespace engine
