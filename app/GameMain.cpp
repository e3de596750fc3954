// gin-rummy: the game in a window. The splash scene shows its notice for two seconds and asks
// for the main scene, which holds the table and every screen.
//   gin-rummy [--size WxH] [--fullscreen] [--screenshot FILE --at SECONDS] [--seed S] [--stats]
// The player's settings (the accepted terms) live in $XDG_DATA_HOME/gin-rummy, else
// ~/.local/share/gin-rummy.

#include "app/AudioDeviceBridge.h"
#include "app/MainSceneBuilder.h"
#include "app/SceneLoadBridge.h"
#include "app/SplashSceneBuilder.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/sdl/SdlApp.h"
#include "match/GameManager.h"
#include "shell/SplashScreen.h"

namespace {

constexpr int kSplashSceneIndex = 0;

void RegisterScenes() {
    engine::SceneManager& manager = engine::SceneManager::Instance();
    manager.RegisterScene(kSplashSceneIndex, SplashSceneBuilder::BuildScene);
    manager.RegisterScene(SplashScreen::kMainSceneIndex, MainSceneBuilder::BuildScene);
}

void BuildMainScene(engine::Scene& scene, engine::SdlApp& app) {
    MainSceneBuilder::Build(scene);
    if (app.options().seed && GameManager::instance != nullptr)
        GameManager::instance->nextGameSeed = *app.options().seed;
}

void BuildSplashScene(engine::Scene& scene, engine::SdlApp& app) {
    SplashSceneBuilder::Build(scene);
    auto* bridge = scene.CreateGameObject("SceneLoadBridge")->AddComponent<SceneLoadBridge>();
    bridge->registerScenes = RegisterScenes;
    bridge->onLoadRequested = [&app] { app.LoadScene(BuildMainScene); };
}

}  // namespace

int main(int argc, char** argv) {
    RegisterScenes();
    AudioDeviceBridge audio;
    engine::Audio::Install(&audio);
    engine::WindowOptions options;
    options.title = "Gin Rummy";
    const int status = engine::SdlApp::Main(argc, argv, options, BuildSplashScene);
    engine::Audio::Install(nullptr);
    return status;
}
