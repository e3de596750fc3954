#pragma once

#include <functional>

#include "engine/Component.h"

// The game asks the scene manager for its next scene by index (the splash screen's load of the
// main scene); the window replaces its running scene by a builder. This component, put in a
// windowed scene, sees a load asked for during a frame and hands it to the window.
//
// The scene manager does not tell which index is pending, and the scenes of this game only ever
// ask for the main scene, so a pending load means `onLoadRequested`.
class SceneLoadBridge : public engine::Cloneable<SceneLoadBridge> {
public:
    std::function<void()> onLoadRequested;
    // Puts the scene manager's builders back after the request was taken.
    std::function<void()> registerScenes;

protected:
    void Update() override;
};
