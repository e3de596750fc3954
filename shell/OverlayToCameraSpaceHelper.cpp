/*
 * Converts points between screen and world through whichever camera is the main one at the time of
 * the call.
 */
#include "shell/OverlayToCameraSpaceHelper.h"

#include "engine/Camera.h"
#include "table/Constants.h"

using engine::Vector2;
using engine::Vector3;

Vector3 OverlayToCameraSpaceHelper::ConvertOverlayPositonToCameraSpace(Vector2 pos) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {pos.x, pos.y, 0};
    // The third component is the depth in front of the camera, which a flat screen point lacks.
    return camera->ScreenToWorldPoint({pos.x, pos.y, Constants::PLANE_DISTACE_OF_CANVAS});
}

Vector3 OverlayToCameraSpaceHelper::ConvertOverlayPositonToCameraSpace(Vector3 pos) {
    return ConvertOverlayPositonToCameraSpace(pos.xy());
}

Vector3 OverlayToCameraSpaceHelper::ConvertCameraSpaceToOverlayPos(Vector3 pos) {
    const engine::Camera* camera = engine::Camera::main();
    // With no camera the point returns unchanged, z included.
    return camera ? camera->WorldToScreenPoint(pos) : pos;
}
