#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Scene;
class GameObject;
class Tween;
class Component;

// Runs the value animations of a scene in its animation stage.
//
// A tween taken in at game time t is shown in every animation stage from then on, at
// (now - t), the frame it was taken in included; it completes, and calls back once, on the
// first frame at or after t + its full duration (Clock::IsDue). Tweens taken in while the
// stage runs (from a callback) start in the next frame's stage. Kills only mark; the ended
// tweens leave the list when the stage ends, so callbacks may kill and create freely.
class TweenManager {
public:
    explicit TweenManager(Scene& scene) : scene_(scene) {}
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Advances every animation to the scene clock's time.
    void Step();
    // The object is going away: its animations end without completing, sequences included.
    void OnObjectDestroyed(GameObject& object);
    // A component is going away on its own (Scene::Destroy(Component*)): the animations that
    // write to it end without completing. A RectTransform takes its object's transform
    // animations with it, as they share one target.
    void OnComponentDestroyed(const Component& component);

    // Takes in a new tween; its timeline starts at the current game time.
    void Add(std::shared_ptr<Tween> tween);
    // Kill(complete) on every tween, top level or inside a sequence, whose target key is `key`.
    int KillTarget(const void* key, bool complete);
    // The same for every tween whose target belongs to `object`.
    int KillObject(const GameObject& object, bool complete);
    // Every running tween ends without completing and without a callback.
    void KillAll();
    // Running top-level tweens (a sequence counts once).
    size_t ActiveCount() const;

    Scene& scene() const { return scene_; }

private:
    int KillMatching(const std::function<bool(const Tween&)>& match, bool complete);
    void Sweep();

    Scene& scene_;
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine
