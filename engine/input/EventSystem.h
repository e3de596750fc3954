#pragma once

namespace engine {

class Scene;
class GameObject;

// Turns queued touches into press, tap, drag and drop events on scene objects.
class EventSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}
    // Delivers the touches queued since the last frame.
    void ProcessFrame();
    void OnObjectDestroyed(GameObject& object);

private:
    Scene& scene_;
};

}  // namespace engine
