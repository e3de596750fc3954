#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// The orthographic camera of a scene. It looks along +z and shows a view of the design canvas'
// size centred on its position; screen points are in design units, origin bottom-left.
class Camera : public Cloneable<Camera> {
public:
    static constexpr float kDesignWidth = 1920;
    static constexpr float kDesignHeight = 1080;

    // The camera of the current scene tagged "MainCamera", else the first one found.
    static Camera* main();

    // (x, y) a screen point, z the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // (x, y) the screen point, z the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;

    Vector2 viewSize{kDesignWidth, kDesignHeight};
};

}  // namespace engine
