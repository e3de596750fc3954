#pragma once

#include <SDL.h>

#include "engine/PointerFilter.h"

namespace engine {

class Scene;
class SdlWindow;

// Turns the window's events into the scene's touches and keys: the mouse's left button and
// fingers become the one pointer (in design points, through the letterbox), Escape and the
// Android back button the back key, typed text goes to the input field being edited.
class SdlInput {
public:
    explicit SdlInput(SdlWindow& window) : window_(window) {}

    // Hands everything that happened since the last call to `scene`'s event system; the
    // touches are delivered by the scene's next frame.
    void Poll(Scene& scene);
    bool quitRequested() const { return quit_; }

private:
    void Handle(const SDL_Event& event, Scene& scene);
    void Forward(const std::optional<PointerFilter::Event>& event, Scene& scene);
    void HandleKey(const SDL_KeyboardEvent& key, Scene& scene);
    // Text input is on while an input field is being edited (on-screen keyboards follow it).
    void FollowTextInput(Scene& scene);
    Vector2 MouseToDesign(int x, int y) const;
    Vector2 TouchToDesign(float x, float y) const;

    SdlWindow& window_;
    PointerFilter pointer_;
    bool quit_ = false;
};

}  // namespace engine
