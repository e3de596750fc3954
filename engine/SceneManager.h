#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace engine {

class Scene;

// The scenes of the application by index, each made by a registered builder, and the one that
// is running. A load asked for during a frame replaces the running scene once that frame has
// ended, so the code that asked (a splash screen's delayed call) finishes inside a whole scene.
//
// The window's loop and the headless harness run frames through Step; a load asked for before
// the first frame takes effect at the start of it.
class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    // The scene manager of the process.
    static SceneManager& Instance();

    SceneManager() = default;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // Fills a fresh, current scene. A later registration under the same index replaces it.
    void RegisterScene(int index, SceneBuilder builder);
    // False, with a log line and nothing changed, for an index without a builder. A second
    // request before the swap replaces the first.
    bool LoadScene(int index);

    // One frame of the running scene, then the swap to a requested scene, if any.
    void Step(float unscaledDelta);

    Scene* activeScene() const { return active_.get(); }
    // -1 while no scene runs.
    int activeSceneIndex() const { return activeIndex_; }
    bool loadPending() const { return pending_.has_value(); }

    // Ends the running scene and forgets every builder (tests, shutdown).
    void Clear();

private:
    void ApplyPendingLoad();

    std::map<int, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    int activeIndex_ = -1;
    std::optional<int> pending_;
};

}  // namespace engine
