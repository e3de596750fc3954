#pragma once

#include <deque>
#include <optional>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

// The touches a finger makes on a table, in screen points: world points go through the main
// camera, and a touch meant for an object is aimed at a point where the object is really
// uncovered (cards of a fan overlap, so a card's centre often belongs to its neighbour).
//
// Touches are either injected at once (they reach the game at the start of the next frame) or
// queued as a gesture that Feed() plays out one step per frame, as a finger moving over time.
class TableTouch {
public:
    enum class Kind { Down, Move, Up, Tap };

    explicit TableTouch(engine::Scene& scene) : scene_(scene) {}

    engine::Vector2 ToScreen(engine::Vector3 world) const;
    engine::Vector2 ToWorld(engine::Vector2 screen) const;
    // A screen point whose touch lands on `object` or inside it; none when it is switched off,
    // covered everywhere or takes no touches.
    std::optional<engine::Vector2> TouchPointOf(const engine::GameObject& object) const;
    // The object a touch at the screen point would land on.
    engine::GameObject* HitAt(engine::Vector2 screen) const;

    void Inject(Kind kind, engine::Vector2 screen) const;

    // Gestures spread over frames: each step is injected by its own Feed() call, after
    // `waitFrames` further calls have passed without one.
    void Queue(Kind kind, engine::Vector2 screen, int waitFrames = 0);
    // A drag from `from` to `to`: a first move just past the drag threshold, then `moves`
    // steps, one frame apart, and the release.
    void QueueDrag(engine::Vector2 from, engine::Vector2 to, int moves);
    bool Busy() const { return !queue_.empty(); }
    void Clear() { queue_.clear(); }
    // Call once before each frame.
    void Feed();

private:
    struct Step {
        Kind kind;
        engine::Vector2 screen;
        int waitFrames;
    };

    const engine::Camera* SceneCamera() const;

    engine::Scene& scene_;
    // Found on first use; the camera lives as long as the scene.
    mutable const engine::Camera* camera_ = nullptr;
    std::deque<Step> queue_;
    int waited_ = 0;
};
