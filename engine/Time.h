#pragma once

#include "engine/Clock.h"

namespace engine {

// Shorthand for the clock of the current scene, for game code that reads "the game time".
struct Time {
    static Clock& clock();
    static float time() { return static_cast<float>(clock().time()); }
    static float deltaTime() { return clock().deltaTime(); }
    static float timeScale() { return clock().timeScale(); }
    static void SetTimeScale(float scale) { clock().SetTimeScale(scale); }
};

}  // namespace engine
