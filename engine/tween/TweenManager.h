#pragma once

namespace engine {

class Scene;
class GameObject;

// Runs the value animations of a scene in its animation stage.
class TweenManager {
public:
    explicit TweenManager(Scene& scene) : scene_(scene) {}
    // Advances every animation to the scene clock's time.
    void Step();
    // The object is going away: its animations end without completing.
    void OnObjectDestroyed(GameObject& object);

private:
    Scene& scene_;
};

}  // namespace engine
