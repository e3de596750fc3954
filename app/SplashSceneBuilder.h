#pragma once

namespace engine {
class Scene;
}
class SplashScreen;

// The first scene: the game's name and the trademark and rights notice on the cloth, shown for
// two seconds before the splash screen asks for the main scene (index 1).
class SplashSceneBuilder {
public:
    static SplashScreen* Build(engine::Scene& scene);
    // The same, for registration as a scene of the scene manager.
    static void BuildScene(engine::Scene& scene) { Build(scene); }
};
