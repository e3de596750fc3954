#pragma once

#include "engine/Component.h"

namespace engine {
class CanvasGroup;
}
class GameManager;

// Base of every screen: an object of the interface switched on and off as a whole, with its
// touch group and the scene's match controller at hand.
class IHUD : public engine::Cloneable<IHUD> {
public:
    // The screen's touch group, on the same object.
    engine::CanvasGroup* cg = nullptr;
    GameManager* gameManager = nullptr;

    virtual void TurnOnScreen();
    void TurnOffScreen();
    void SetActive(bool state);
    // The device's back key, released while the screen is active. Screens ignore it.
    virtual void OnBack() {}

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;
};
