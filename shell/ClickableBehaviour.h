#pragma once

#include "engine/Component.h"
#include "engine/input/EventHandlers.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

// The click sound of a control. It sounds on the release that makes a tap, just before the
// control acts on the tap, so a button that switches its own screen off is still heard. A
// control that does not take the tap (not interactable, by itself or through a touch group)
// makes no sound.
class ClickableBehaviour : public engine::Cloneable<ClickableBehaviour>,
                           public engine::IPointerUpHandler {
public:
    // The control's selectable part on the same object, taken on creation; may be absent.
    engine::Selectable* s = nullptr;

    void OnPointerUp(const engine::PointerEventData& eventData) override;

    // Puts a ClickableBehaviour on every control (Selectable) at or below `root` that has
    // none yet, switched-off parts included. Returns how many were added.
    static int AttachToControls(engine::GameObject& root);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    // The release ends a tap on this control: no drag, and the finger is still over it.
    bool IsTapOnThis(const engine::PointerEventData& eventData) const;
};
