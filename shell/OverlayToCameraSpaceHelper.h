#pragma once

#include "engine/Vector2.h"
#include "engine/Vector3.h"

// Conversions between screen points (touches, overlay positions; design units, origin
// bottom-left) and the table's world, through the main camera. With no camera the screen and
// the world are taken to coincide: (x, y) pass through, on the table plane z = 0.
class OverlayToCameraSpaceHelper {
public:
    // The world point of screen point (pos.x, pos.y) on the plane PLANE_DISTACE_OF_CANVAS
    // in front of the main camera.
    static engine::Vector3 ConvertOverlayPositonToCameraSpace(engine::Vector2 pos);
    // The same; the third component is ignored.
    static engine::Vector3 ConvertOverlayPositonToCameraSpace(engine::Vector3 pos);
    // The screen point of world point `pos` seen by the main camera (z: its distance in front).
    static engine::Vector3 ConvertCameraSpaceToOverlayPos(engine::Vector3 pos);
};
