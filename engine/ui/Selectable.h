#pragma once

#include "engine/Component.h"

namespace engine {

// Base of the controls a touch operates (Button, Slider, Toggle, InputField). A control that
// is not interactable, by its own flag or through a touch group above it, ignores touches but
// still blocks them from what lies beneath.
class Selectable : public Component {
public:
    bool interactable = true;

    bool IsInteractable() const;
};

}  // namespace engine
