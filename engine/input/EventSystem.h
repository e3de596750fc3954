#pragma once

#include <vector>

#include "engine/Vector2.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class Scene;
class GameObject;

// Turns queued touches into press, release, tap, drag and drop events on scene objects.
//
// One pointer (multi-touch is off). Touches are injected in screen points (design units,
// origin bottom-left) by tests, tools and the window backend; they queue and are delivered in
// order at the start of the next frame. A touch lands on the topmost object that takes touches
// (GraphicRaycaster), and each event goes to the first object up from there that handles it.
//
// A gesture: press (down handler up from the hit); moves; once the finger is more than
// dragThreshold from the press point, BeginDrag and then Drag on every move go to the drag
// object (the first object up from the press hit implementing IBeginDragHandler or
// IDragHandler). At release: PointerUp to the press's up handler; a tap when no drag happened
// and the release lands over the same tap handler as the press; when dragging, Drop to the
// first drop handler up from what lies under the finger, then EndDrag.
//
// The drop target comes from a touch test at the release point that does not skip the dragged
// object: a dragged object that still blocks touches catches its own drop. Objects that follow
// the finger turn their touch group's blocksRaycasts off for the drag so the drop reaches what
// lies beneath.
//
// An object that is destroyed or no longer active when an event is due is dropped from the
// gesture and never called again within it; losing the drag object ends the drag (no drop).
class EventSystem {
public:
    static constexpr float kDefaultDragThreshold = 10;

    explicit EventSystem(Scene& scene) : scene_(scene) {}
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Touch injection, delivered at the start of the next frame.
    void PointerDown(Vector2 screenPos);
    void PointerMove(Vector2 screenPos);
    // A release away from the last point counts as a final move there first.
    void PointerUp(Vector2 screenPos);
    void Tap(Vector2 screenPos);
    void BackKey();

    // Delivers the touches queued since the last frame.
    void ProcessFrame();
    void OnObjectDestroyed(GameObject& object);

    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float units) { dragThreshold_ = units; }

    // The main camera's view of a screen point, or the point itself when there is no camera.
    Vector2 ScreenToWorld(Vector2 screenPos) const;
    // The topmost object that takes touches at the point, or null.
    GameObject* RaycastWorld(Vector2 worldPos) const;
    GameObject* RaycastScreen(Vector2 screenPos) const {
        return RaycastWorld(ScreenToWorld(screenPos));
    }

    const PointerEventData& pointer() const { return pointer_; }
    // True during the frame whose event stage delivered a back-key release.
    bool backKeyReleasedThisFrame() const { return backKeyReleased_; }

    // The selected object (an input field being edited). Changing it calls IDeselectHandler on
    // the old and ISelectHandler on the new one. A press selects the first object up from the hit
    // that implements ISelectHandler, or nothing.
    GameObject* currentSelectedGameObject() const { return selected_; }
    void SetSelectedGameObject(GameObject* object);

private:
    enum class Kind { Down, Move, Up, Back };
    struct QueuedEvent {
        Kind kind;
        Vector2 position;
    };

    void HandleDown(Vector2 screenPos);
    void HandleMove(Vector2 screenPos);
    void HandleUp(Vector2 screenPos);
    void HandleBackKey();
    void MovePointerTo(Vector2 screenPos);
    void ResolveGestureTargets();
    void UpdateDrag();
    // Drops the objects of the gesture that were destroyed or switched off since the last look.
    void ForgetLostTargets();
    void EndGesture();

    Scene& scene_;
    std::vector<QueuedEvent> queue_;
    PointerEventData pointer_;
    // Handlers of the running gesture beyond those PointerEventData names.
    GameObject* upTarget_ = nullptr;
    GameObject* clickTarget_ = nullptr;
    GameObject* dropTarget_ = nullptr;
    GameObject* selected_ = nullptr;
    float dragThreshold_ = kDefaultDragThreshold;
    bool backKeyReleased_ = false;
};

}  // namespace engine
