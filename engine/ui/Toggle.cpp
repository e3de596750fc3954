/*
 * Shows a switch's state by enabling its graphic: Set stores the state, shows it and then
 * notifies, and a tap takes the same path with the state inverted.
 */
#include "engine/ui/Toggle.h"

#include "engine/CloneMap.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    ShowState();
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::RemapReferences(const CloneMap& map) {
    graphic = map.Get(graphic);
}

}  // namespace engine
