#pragma once

#include "engine/Component.h"

namespace engine {

// A screen of the interface: an object switched on and off as a whole. The device's back key,
// released while the screen is active, reaches OnBack; a screen that has no use for it ignores
// it.
class UiScreen : public Cloneable<UiScreen> {
public:
    virtual void TurnOnScreen();
    void TurnOffScreen();
    void SetActive(bool state);
    virtual void OnBack() {}

protected:
    void Update() override;
};

}  // namespace engine
