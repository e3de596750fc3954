#pragma once

#include "engine/tween/TweenHandle.h"
#include "shell/IHUD.h"

// A screen that fades in over whatever is showing and fades out again. The states flip at the
// call; only the touch group's alpha follows over animTime. A window switched off from outside
// closes.
class WindowBehaviour : public engine::Cloneable<WindowBehaviour, IHUD> {
public:
    WindowBehaviour() = default;
    // A copy starts closed, whatever the original shows.
    WindowBehaviour(const WindowBehaviour& other) : Cloneable(other), animTime(other.animTime) {}

    // Duration of the fade in and out, seconds.
    float animTime = 0.35f;
    // Shown or showing.
    bool isOpen = false;

    // The touch group's interactable and touch flags.
    virtual void SwitchCanvasGroup(bool state);
    virtual void ShowWindow();
    virtual void CloseWindow();

protected:
    void Awake() override;
    void OnDisable() override;

    // The base close without what a subclass adds; true when the window was open.
    bool CloseThisWindow();

private:
    void StopFade();
};
