#pragma once

#include "engine/Vector2.h"

namespace engine {

class GameObject;

// The state of the one pointer, handed to every touch handler. Screen points are in design units
// (1920 x 1080, origin bottom-left); world points are the matching points on the table's plane.
struct PointerEventData {
    Vector2 position;            // screen point of this event
    Vector2 worldPosition;       // `position` in the world
    Vector2 delta;               // screen movement since the previous event of the gesture
    Vector2 pressPosition;       // screen point of the press
    Vector2 pressWorldPosition;  // `pressPosition` in the world

    GameObject* rawPointerPress = nullptr;  // the topmost touchable object under the press
    GameObject* pointerPress = nullptr;     // the object that took the press (its down handler)
    GameObject* pointerDrag = nullptr;      // the object receiving this gesture's drag events
    GameObject* pointerEnter = nullptr;     // the topmost touchable object under the pointer now

    bool isPointerDown = false;
    bool dragging = false;
    bool eligibleForClick = false;  // released over the press's tap handler, this is a tap
};

}  // namespace engine
