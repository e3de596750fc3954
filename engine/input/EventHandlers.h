#pragma once

namespace engine {

struct PointerEventData;

// Touch handlers that components implement. For each event the event system starts at the
// object the touch hit and walks up through its parents; the first object carrying an active,
// enabled component that implements the handler takes the event (every such component on that
// object is called, in component order).

// The finger touches the object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// The finger that pressed the object is lifted, wherever it is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// A tap: pressed and released over the same handler without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

// The pressed finger moved past the drag threshold. An object that implements this or
// IDragHandler is the one that receives the drag events of the gesture.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

// Each move of the finger while dragging, the threshold-crossing move included.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

// The dragging finger is lifted; runs after the drop.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

// A drag ends over this object (found by a touch test at the release point);
// eventData.pointerDrag is the dragged object.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerEventData& eventData) = 0;
};

// The device's back key was released. Every active, enabled implementer is called.
class IBackKeyHandler {
public:
    virtual ~IBackKeyHandler() = default;
    virtual void OnBackKey() = 0;
};

// The object became / stopped being the event system's selected object (a press on it or
// elsewhere). Input fields take the keyboard this way.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
