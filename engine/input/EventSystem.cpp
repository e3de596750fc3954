/*
 * Queues touches and back-key releases as they are injected and plays them in order in
 * ProcessFrame as handler calls on scene objects. HandleDown opens a gesture: it resets pointer_,
 * finds the object hit and looks up the handlers for press, release, tap and drag. HandleMove and
 * HandleUp work with those targets until EndGesture clears them. A handler may switch off or
 * destroy objects, so the targets live in fields that Keep nulls once unusable and
 * OnObjectDestroyed clears.
 */
#include "engine/input/EventSystem.h"

#include "engine/Camera.h"
#include "engine/ComponentCast.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/GraphicRaycaster.h"

namespace engine {

namespace {

bool Usable(const GameObject* object) {
    return object && !object->isDestroyed() && object->activeInHierarchy();
}

// Forgets an object of the gesture once it is gone, so it is never called again.
bool Keep(GameObject*& object) {
    if (!Usable(object)) object = nullptr;
    return object != nullptr;
}

template <typename Handler>
bool HasHandler(const GameObject& object) {
    // A disabled handler does not count, so FindHandler goes on to the parent.
    for (const auto& c : object.components())
        if (ComponentCast<Handler>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The object itself or its nearest ancestor that handles the event.
template <typename... Handlers>
GameObject* FindHandler(GameObject* from) {
    if (!Usable(from)) return nullptr;
    for (Transform* t = &from->transform(); t != nullptr; t = t->parent())
        if ((HasHandler<Handlers>(t->gameObject()) || ...)) return &t->gameObject();
    return nullptr;
}

// Calls every handler on `target`. A handler may switch the object off: the rest are skipped
// and the object is forgotten.
template <typename Handler, typename Call>
void Deliver(GameObject*& target, Call&& call) {
    if (!Keep(target)) return;
    // Collected before the first call, so a component added by a handler does not disturb the walk
    // and is not called for this event.
    std::vector<Component*> receivers;
    for (const auto& c : target->components())
        if (ComponentCast<Handler>(c.get())) receivers.push_back(c.get());
    for (Component* c : receivers) {
        if (!Keep(target)) return;
        if (c->isActiveAndEnabled()) call(*ComponentCast<Handler>(c));
    }
}

// Parents come before their children, and a switched-off object hides its whole subtree.
void CollectBackKeyHandlers(const Transform& t, std::vector<Component*>& out) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf() || object.isDestroyed()) return;
    for (const auto& c : object.components())
        if (ComponentCast<IBackKeyHandler>(c.get()) && c->enabled()) out.push_back(c.get());
    for (const Transform* child : t.children()) CollectBackKeyHandlers(*child, out);
}

}  // namespace

void EventSystem::PointerDown(Vector2 screenPos) {
    queue_.push_back({Kind::Down, screenPos});
}
void EventSystem::PointerMove(Vector2 screenPos) {
    queue_.push_back({Kind::Move, screenPos});
}
void EventSystem::PointerUp(Vector2 screenPos) {
    queue_.push_back({Kind::Up, screenPos});
}
void EventSystem::BackKey() {
    queue_.push_back({Kind::Back, {}});
}

void EventSystem::Tap(Vector2 screenPos) {
    PointerDown(screenPos);
    PointerUp(screenPos);
}

void EventSystem::ProcessFrame() {
    backKeyReleased_ = false;
    ForgetLostTargets();
    // Touches injected by handlers belong to the next frame.
    std::vector<QueuedEvent> events;
    events.swap(queue_);
    for (const QueuedEvent& e : events) {
        switch (e.kind) {
            case Kind::Down:
                HandleDown(e.position);
                break;
            case Kind::Move:
                HandleMove(e.position);
                break;
            case Kind::Up:
                HandleUp(e.position);
                break;
            case Kind::Back:
                HandleBackKey();
                break;
        }
    }
}

Vector2 EventSystem::ScreenToWorld(Vector2 screenPos) const {
    const Camera* camera = nullptr;
    if (GameObject* tagged = scene_.FindWithTag("MainCamera"))
        camera = tagged->GetComponent<Camera>();
    // Also reached when the tagged object carries no camera. A camera that is found but switched
    // off is not replaced by another: the screen point comes back unchanged.
    if (!camera) camera = scene_.FindObjectOfType<Camera>();
    if (!camera || !camera->isActiveAndEnabled()) return screenPos;
    return camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0}).xy();
}

GameObject* EventSystem::RaycastWorld(Vector2 worldPos) const {
    return GraphicRaycaster::Raycast(scene_, worldPos);
}

void EventSystem::MovePointerTo(Vector2 screenPos) {
    // Must be taken before position is overwritten.
    pointer_.delta = screenPos - pointer_.position;
    pointer_.position = screenPos;
    pointer_.worldPosition = ScreenToWorld(screenPos);
    pointer_.pointerEnter = RaycastWorld(pointer_.worldPosition);
}

void EventSystem::HandleDown(Vector2 screenPos) {
    // A press while pressed means the release was lost: finish that gesture first.
    if (pointer_.isPointerDown) HandleUp(pointer_.position);
    pointer_ = PointerEventData{};
    pointer_.position = pointer_.pressPosition = screenPos;
    pointer_.worldPosition = pointer_.pressWorldPosition = ScreenToWorld(screenPos);
    pointer_.isPointerDown = true;
    pointer_.eligibleForClick = true;
    GameObject* hit = RaycastWorld(pointer_.worldPosition);
    pointer_.rawPointerPress = pointer_.pointerEnter = hit;

    SetSelectedGameObject(FindHandler<ISelectHandler>(hit));
    // Read from pointer_ and not from hit: a select or deselect handler may have destroyed the
    // object, and OnObjectDestroyed can clear only the fields.
    pointer_.pointerPress = FindHandler<IPointerDownHandler>(pointer_.rawPointerPress);
    Deliver<IPointerDownHandler>(pointer_.pointerPress,
                                 [this](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    // Looked up after the press handler ran, which may have changed the objects.
    ResolveGestureTargets();
}

void EventSystem::ResolveGestureTargets() {
    GameObject* hit = pointer_.rawPointerPress;
    upTarget_ = FindHandler<IPointerUpHandler>(hit);
    clickTarget_ = FindHandler<IPointerClickHandler>(hit);
    pointer_.pointerDrag = FindHandler<IBeginDragHandler, IDragHandler>(hit);
}

void EventSystem::HandleMove(Vector2 screenPos) {
    MovePointerTo(screenPos);
    if (pointer_.isPointerDown) UpdateDrag();
}

void EventSystem::UpdateDrag() {
    if (!pointer_.dragging) {
        // Without a drag object the finger may wander any distance and the touch stays eligible
        // for a tap.
        if (!Keep(pointer_.pointerDrag)) return;
        const float moved = Vector2::Distance(pointer_.position, pointer_.pressPosition);
        // With the default threshold of 10, a press at (0,0) moved to (6,8) is exactly 10 away and
        // no drag yet; (6,9), about 10.8 away, starts one. Coming back closer does not end it.
        if (moved <= dragThreshold_) return;
        pointer_.dragging = true;
        pointer_.eligibleForClick = false;
        Deliver<IBeginDragHandler>(pointer_.pointerDrag,
                                   [this](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
    }
    Deliver<IDragHandler>(pointer_.pointerDrag, [this](IDragHandler& h) { h.OnDrag(pointer_); });
    if (!pointer_.pointerDrag) pointer_.dragging = false;  // the dragged object is gone
}

void EventSystem::HandleUp(Vector2 screenPos) {
    if (!pointer_.isPointerDown) {
        MovePointerTo(screenPos);
        return;
    }
    // Earlier events of the same frame may have switched targets off since ProcessFrame looked.
    ForgetLostTargets();
    if (screenPos == pointer_.position) {
        pointer_.delta = {};
    } else {
        // This last move can itself start a drag: with a drag object, down at (0,0) and up at
        // (20,0) without a move between them still begins a drag and ends in a drop.
        HandleMove(screenPos);
    }
    // Tested after the last move's drag handler, which may have moved what lies here.
    pointer_.pointerEnter = RaycastWorld(pointer_.worldPosition);

    Deliver<IPointerUpHandler>(upTarget_,
                               [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    // The handler object must match, not the object hit: press and release may land on two
    // different children of the same tap handler.
    if (pointer_.eligibleForClick && Keep(clickTarget_) &&
        clickTarget_ == FindHandler<IPointerClickHandler>(pointer_.pointerEnter)) {
        Deliver<IPointerClickHandler>(
            clickTarget_, [this](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    // A drag that lost its object gets here with dragging false, and as its start cleared
    // eligibleForClick, the gesture ends with neither tap nor drop.
    if (pointer_.dragging && Keep(pointer_.pointerDrag)) {
        dropTarget_ = FindHandler<IDropHandler>(pointer_.pointerEnter);
        Deliver<IDropHandler>(dropTarget_, [this](IDropHandler& h) { h.OnDrop(pointer_); });
        // If a drop handler switched the dragged object off, OnEndDrag is not called.
        Deliver<IEndDragHandler>(pointer_.pointerDrag,
                                 [this](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
    EndGesture();
}

void EventSystem::ForgetLostTargets() {
    if (!pointer_.isPointerDown) return;
    Keep(pointer_.rawPointerPress);
    Keep(pointer_.pointerPress);
    Keep(upTarget_);
    Keep(clickTarget_);
    if (!Keep(pointer_.pointerDrag)) pointer_.dragging = false;
}

// The position and pointerEnter are kept for readers between gestures.
void EventSystem::EndGesture() {
    pointer_.isPointerDown = false;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.rawPointerPress = pointer_.pointerPress = pointer_.pointerDrag = nullptr;
    upTarget_ = clickTarget_ = dropTarget_ = nullptr;
}

void EventSystem::HandleBackKey() {
    backKeyReleased_ = true;
    std::vector<Component*> handlers;
    for (const Transform* root : scene_.roots()) CollectBackKeyHandlers(*root, handlers);
    // Checked again, as a handler called before may have switched this one off.
    for (Component* c : handlers)
        if (c->isActiveAndEnabled()) ComponentCast<IBackKeyHandler>(c)->OnBackKey();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (object == selected_) return;
    GameObject* previous = selected_;
    // Set before the handlers run, so they see the new selection. If A's deselect handler selects
    // C while B is being selected, the inner call deselects B and selects C, and the outer call
    // then stops without selecting B.
    selected_ = object;
    Deliver<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have chosen another selection already.
    if (selected_ != object) return;
    // A copy, because Deliver nulls the pointer it gets when the object is unusable; selected_
    // keeps its value.
    GameObject* current = selected_;
    Deliver<ISelectHandler>(current, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::OnObjectDestroyed(GameObject& object) {
    auto forget = [&object](GameObject*& field) {
        if (field == &object) field = nullptr;
    };
    // Compared before forget nulls pointerDrag, else dragging would stay true with no object.
    if (pointer_.pointerDrag == &object) pointer_.dragging = false;
    forget(pointer_.rawPointerPress);
    forget(pointer_.pointerPress);
    forget(pointer_.pointerDrag);
    forget(pointer_.pointerEnter);
    forget(upTarget_);
    forget(clickTarget_);
    forget(dropTarget_);
    forget(selected_);
}

}  // namespace engine
