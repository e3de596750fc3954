#include "shell/WindowBehaviour.h"

#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

void WindowBehaviour::Awake() {
    IHUD::Awake();
    if (cg) cg->alpha = 0;
    SwitchCanvasGroup(false);
}

void WindowBehaviour::OnDisable() {
    // Only a switch-off of the object closes the window. The object is still active when the
    // component itself is disabled or destroyed, and a window going away opens nothing.
    if (!gameObject().activeInHierarchy()) CloseWindow();
}

void WindowBehaviour::SwitchCanvasGroup(bool state) {
    if (!cg) return;
    cg->interactable = state;
    cg->blocksRaycasts = state;
}

void WindowBehaviour::ShowWindow() {
    if (isOpen) return;
    isOpen = true;
    TurnOnScreen();
    SwitchCanvasGroup(true);
    StopFade();
    if (cg) engine::Tweens::Fade(*cg, 1.0f, animTime);
}

void WindowBehaviour::CloseWindow() {
    CloseThisWindow();
}

bool WindowBehaviour::CloseThisWindow() {
    if (!cg || !isOpen) return false;
    StopFade();
    isOpen = false;
    SwitchCanvasGroup(false);
    // Killed, not completed, when the window is shown again before the fade ends, so a window
    // brought back is not switched off under it.
    engine::Tweens::Fade(*cg, 0.0f, animTime).OnComplete([this] { TurnOffScreen(); });
    return true;
}

void WindowBehaviour::StopFade() {
    if (cg) engine::Tweens::Kill(*cg);
}
