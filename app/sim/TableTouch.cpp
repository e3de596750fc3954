/*
 * Turns points of the table's world into pointer events for the scene's event system. TouchPointOf
 * tries a grid of points over an object's rectangle, maps each through the camera and keeps the
 * first whose raycast really hits the object. Inject hands a touch over straight away, while Queue
 * and QueueDrag store steps that Feed releases in order, so a gesture advances only while Feed is
 * being called.
 */
#include "app/sim/TableTouch.h"

#include <algorithm>
#include <array>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/input/EventSystem.h"

namespace {

using engine::Vector2;

// Odd, so that one point falls on the centre: index 3 gives -0.45 + 0.9 * 3 / 6 = 0, with its
// neighbours 0.15 away.
constexpr int kGridSide = 7;

// Points of the unit square (-0.45..0.45 of the rectangle on each axis), nearest the centre
// first: a finger aims at the middle of what it sees.
const std::array<Vector2, kGridSide * kGridSide>& AimPoints() {
    static const auto points = [] {
        std::array<Vector2, kGridSide * kGridSide> grid{};
        for (int i = 0; i < kGridSide; ++i)
            for (int j = 0; j < kGridSide; ++j)
                grid[static_cast<size_t>(i * kGridSide + j)] = {
                    -0.45f + 0.9f * static_cast<float>(i) / (kGridSide - 1),
                    -0.45f + 0.9f * static_cast<float>(j) / (kGridSide - 1)};
        // Squared distances order the points just as well as real ones. Points equally far out
        // keep their grid order, so the same layout yields the same touch point.
        std::stable_sort(grid.begin(), grid.end(), [](Vector2 a, Vector2 b) {
            return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
        });
        return grid;
    }();
    return points;
}

}  // namespace

engine::Vector2 TableTouch::ToScreen(engine::Vector3 world) const {
    const engine::Camera* camera = SceneCamera();
    // Without a working camera, world x and y are taken as screen points unchanged.
    if (camera == nullptr || !camera->isActiveAndEnabled()) return world.xy();
    return camera->WorldToScreenPoint(world).xy();
}

const engine::Camera* TableTouch::SceneCamera() const {
    // The camera the event system converts with: this scene's, whichever scene is current.
    if (camera_ == nullptr) {
        if (engine::GameObject* tagged = scene_.FindWithTag("MainCamera"))
            camera_ = tagged->GetComponent<engine::Camera>();
        // Also the fallback when the tagged object has no Camera. While none is found the pointer
        // stays null and the next call searches again.
        if (camera_ == nullptr) camera_ = scene_.FindObjectOfType<engine::Camera>();
    }
    return camera_;
}

engine::Vector2 TableTouch::ToWorld(engine::Vector2 screen) const {
    return scene_.events().ScreenToWorld(screen);
}

engine::GameObject* TableTouch::HitAt(engine::Vector2 screen) const {
    return scene_.events().RaycastScreen(screen);
}

std::optional<engine::Vector2> TableTouch::TouchPointOf(const engine::GameObject& object) const {
    if (!object.activeInHierarchy()) return std::nullopt;
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) return std::nullopt;
    const engine::Transform& target = object.transform();
    const Vector2 lo = rect->localMin();
    const Vector2 size = rect->size();
    const Vector2 centre = lo + size * 0.5f;
    for (const Vector2 aim : AimPoints()) {
        // On a rectangle 100 wide, an aim of 0.45 lands 45 from the centre, which is 5 inside the
        // edge.
        const engine::Vector3 local{centre.x + aim.x * size.x, centre.y + aim.y * size.y, 0};
        const Vector2 screen = ToScreen(target.TransformPoint(local));
        const engine::GameObject* hit = HitAt(screen);
        // A hit on a child of the object counts too, while a neighbour lying on top sends the
        // search on to the next point.
        if (hit != nullptr && hit->transform().IsChildOf(&target)) return screen;
    }
    return std::nullopt;
}

void TableTouch::Inject(Kind kind, engine::Vector2 screen) const {
    engine::EventSystem& events = scene_.events();
    switch (kind) {
        case Kind::Down:
            events.PointerDown(screen);
            break;
        case Kind::Move:
            events.PointerMove(screen);
            break;
        case Kind::Up:
            events.PointerUp(screen);
            break;
        case Kind::Tap:
            events.Tap(screen);
            break;
    }
}

void TableTouch::Queue(Kind kind, engine::Vector2 screen, int waitFrames) {
    queue_.push_back({kind, screen, std::max(0, waitFrames)});
}

void TableTouch::QueueDrag(engine::Vector2 from, engine::Vector2 to, int moves) {
    const int steps = std::max(1, moves);
    Queue(Kind::Down, from);
    // A finger starts with a small move, just past the drag threshold, then travels.
    const Vector2 way = to - from;
    const float start = scene_.events().dragThreshold() + 2;
    // With a threshold of 10, a drag of 100 first moves to 12, and 8 steps then go to 12.5, 25 and
    // on to 100. A drag no longer than the start distance skips this move, which also avoids
    // dividing by a zero length.
    if (way.Length() > start) Queue(Kind::Move, from + way * (start / way.Length()));
    for (int i = 1; i <= steps; ++i)
        Queue(Kind::Move, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    Queue(Kind::Up, to);
}

void TableTouch::Feed() {
    if (queue_.empty()) return;
    // With waitFrames 2, two calls only count and the third injects the step.
    if (waited_ < queue_.front().waitFrames) {
        ++waited_;
        return;
    }
    const Step step = queue_.front();
    queue_.pop_front();
    waited_ = 0;
    Inject(step.kind, step.screen);
}
