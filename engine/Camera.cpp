/*
 * Picks the scene's camera and converts between screen and world points by offsets alone, without
 * rotation or scale, so each conversion undoes the other.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    // A tagged object without a Camera falls through to the search by type.
    if (GameObject* tagged = scene->FindWithTag("MainCamera"))
        if (auto* cam = tagged->GetComponent<Camera>()) return cam;
    return scene->FindObjectOfType<Camera>();
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform().position();
    // With the eye at x 0 and a view 1920 wide, screen x 1920 gives world x 960.
    return {eye.x + screen.x - viewSize.x / 2, eye.y + screen.y - viewSize.y / 2, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    return {world.x - eye.x + viewSize.x / 2, world.y - eye.y + viewSize.y / 2, world.z - eye.z};
}

}  // namespace engine
