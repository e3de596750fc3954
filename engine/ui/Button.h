#pragma once

#include "engine/CallbackList.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Runs onClick when tapped while interactable. The tap itself needs a graphic that takes
// touches on this object or below it (the button's background image).
// A copy (Instantiate) keeps the listeners, which still call what they called.
class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    CallbackList<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    // What a tap does: onClick, unless the button is off or not interactable. Returns whether
    // it ran.
    bool Press();
};

}  // namespace engine
