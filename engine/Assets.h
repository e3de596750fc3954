#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// The asset registry of the process: pictures by path and object templates by name. A template
// is a registered factory that builds a fresh object tree, so "a copy of the asset Score" is
// Instantiate("Score", parent).
class Assets {
public:
    using TemplateFactory = std::function<GameObject*(Scene&, Transform* parent)>;

    static Assets& Instance();

    void RegisterSprite(Sprite sprite);
    // The picture at `path`; an empty picture (nothing drawn) with a log line when none is
    // registered there.
    Sprite LoadSprite(const std::string& path) const;
    bool HasSprite(const std::string& path) const;

    // A later registration under the same name replaces the earlier one.
    void RegisterTemplate(std::string name, TemplateFactory factory);
    bool HasTemplate(const std::string& name) const;
    // Builds the template in the current scene (or `scene`) under `parent`; nullptr with a log
    // line when no template has that name, no scene is current, or the factory built nothing.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr) const;
    GameObject* Instantiate(const std::string& name, Scene& scene, Transform* parent) const;
    // The names of the templates inside `folder` ("Cards/Templates" lists
    // "Cards/Templates/00_clubs_Ace", ...), subfolders included, in name order.
    std::vector<std::string> LoadAll(const std::string& folder) const;
    // The last part of a template or picture path ("00_clubs_Ace").
    static std::string LeafName(const std::string& path);

    // Frees pictures that nothing draws any more. Headless there is nothing to free; the
    // windowed backend hooks in here.
    void UnloadUnusedAssets();
    void SetUnloadHandler(std::function<void()> handler) { unloadHandler_ = std::move(handler); }

    // Forgets everything (tests start from an empty registry).
    void Clear();

private:
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, TemplateFactory> templates_;
    std::function<void()> unloadHandler_;
};

}  // namespace engine
