#pragma once

#include "engine/CallbackList.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// An on/off switch flipped by a tap while interactable. `graphic` (the check mark) is enabled
// exactly while the toggle is on.
class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
public:
    Graphic* graphic = nullptr;
    // Runs with the new state whenever it changes (not for SetIsOnWithoutNotify).
    CallbackList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(const PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override { ShowState(); }

private:
    void Set(bool on, bool notify);
    void ShowState();

    bool isOn_ = false;
};

}  // namespace engine
