#pragma once

#include "engine/ui/UiScreen.h"

namespace engine {
class CanvasGroup;
}
class GameManager;

// Base of the shell's screens: a screen with its touch group and the scene's match controller
// at hand.
class IHUD : public engine::Cloneable<IHUD, engine::UiScreen> {
public:
    // The screen's touch group, on the same object.
    engine::CanvasGroup* cg = nullptr;
    GameManager* gameManager = nullptr;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};
