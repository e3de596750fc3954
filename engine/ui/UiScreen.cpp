/*
 * Switches a screen's whole object on and off, and passes a back key released in the current frame
 * to OnBack during Update.
 */
#include "engine/ui/UiScreen.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/input/EventSystem.h"

namespace engine {

void UiScreen::Update() {
    if (scene().events().backKeyReleasedThisFrame()) OnBack();
}

void UiScreen::TurnOnScreen() {
    SetActive(true);
}

void UiScreen::TurnOffScreen() {
    SetActive(false);
}

void UiScreen::SetActive(bool state) {
    gameObject().SetActive(state);
}

}  // namespace engine
