#include "engine/SceneManager.h"

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(int index, SceneBuilder builder) {
    builders_[index] = std::move(builder);
}

bool SceneManager::LoadScene(int index) {
    if (!builders_.contains(index)) {
        Log::Error("LoadScene: there is no scene with index " + std::to_string(index));
        return false;
    }
    pending_ = index;
    return true;
}

void SceneManager::Step(float unscaledDelta) {
    if (!active_) ApplyPendingLoad();
    if (active_) active_->Step(unscaledDelta);
    ApplyPendingLoad();
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    pending_.reset();
    // The old scene ends first, so the scene-wide instances it clears on the way out are not
    // the new scene's, and the new scene is made current by being the newest.
    active_.reset();
    activeIndex_ = -1;
    auto scene = std::make_unique<Scene>();
    scene->MakeCurrent();
    active_ = std::move(scene);
    activeIndex_ = index;
    // The builder may ask for another load; it is applied after the next frame.
    builders_.at(index)(*active_);
}

void SceneManager::Clear() {
    pending_.reset();
    active_.reset();
    activeIndex_ = -1;
    builders_.clear();
}

}  // namespace engine
