// gin-rummy: the game in a window. The splash scene shows its notice for two seconds and asks
// for the main scene, which holds the table and every screen.
//   gin-rummy [--size WxH] [--fullscreen] [--screenshot FILE --at SECONDS] [--seed S] [--stats]
//             [--backend URL]
// The player's settings (the accepted terms) live in $XDG_DATA_HOME/gin-rummy, else
// ~/.local/share/gin-rummy. The backend is the one at --backend URL, else the one in the setting
// "mainDomain", else a gin-server started inside the game on a free loopback port (its database
// in the same folder).

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/AudioDeviceBridge.h"
#include "app/BackendHost.h"
#include "app/DataFolderLock.h"
#include "app/GameCommandLine.h"
#include "app/GameIdentity.h"
#include "app/MainSceneBuilder.h"
#include "app/SceneLoadBridge.h"
#include "app/SignInScreensBuilder.h"
#include "app/SignInServices.h"
#include "app/SplashSceneBuilder.h"
#include "app/StartScreenBuilder.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/UrlOpener.h"
#include "engine/sdl/SdlApp.h"
#include "match/GameManager.h"
#include "shell/SplashScreen.h"

namespace {

constexpr int kSplashSceneIndex = 0;

// Every scene is built on the services the program wired: each registers them before its
// builder runs, so its components find them in their own scene.
void RegisterScenes(ServiceContext& services) {
    engine::SceneManager& manager = engine::SceneManager::Instance();
    manager.RegisterScene(kSplashSceneIndex, [&services](engine::Scene& scene) {
        scene.Register(services);
        SplashSceneBuilder::Build(scene);
    });
    manager.RegisterScene(SplashScreen::kMainSceneIndex, [&services](engine::Scene& scene) {
        scene.Register(services);
        MainSceneBuilder::Build(scene);
    });
}

void BuildMainScene(engine::Scene& scene, engine::SdlApp& app, ServiceContext& services) {
    scene.Register(services);
    MainSceneBuilder::Build(scene);
    GameManager* table = GameManager::InScene(scene);
    if (app.options().seed && table != nullptr) table->nextGameSeed = *app.options().seed;
}

void BuildSplashScene(engine::Scene& scene, engine::SdlApp& app, ServiceContext& services) {
    scene.Register(services);
    SplashSceneBuilder::Build(scene);
    auto* bridge = scene.CreateGameObject("SceneLoadBridge")->AddComponent<SceneLoadBridge>();
    bridge->registerScenes = [&services] { RegisterScenes(services); };
    bridge->onLoadRequested = [&app, &services] {
        app.LoadScene([&services](engine::Scene& main, engine::SdlApp& window) {
            BuildMainScene(main, window, services);
        });
    };
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything finds the data folder.
    GameIdentity::Install();
    // The whole command line is checked before anything starts: a bad one leaves the data
    // folder as it was and prints its one line.
    GameCommandLine commandLine;
    commandLine.window = GameIdentity::Window();
    std::string error;
    if (!commandLine.Read(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), error)) {
        std::fprintf(stderr, "gin-rummy: %s\n", error.c_str());
        return 2;
    }
    // Before anything of the data folder is read or written.
    DataFolderLock folderLock;
    if (const auto problem = folderLock.Take(engine::Settings::DefaultFolder())) {
        std::fprintf(stderr, "gin-rummy: %s\n", problem->c_str());
        return 1;
    }
    BackendHost backend;
    // The one place the game's services are made; every scene is handed them. Sign-in, the
    // players' records and the ledger live on the same backend; without one, guests only.
    ServiceContext services;
    if (backend.Start(commandLine.backend)) {
        services = SignInServices::Connect(BackendHost::MainDomain(), backend.MailFolder());
    } else if (!backend.StoreProblem().empty()) {
        StartScreenBuilder::notice = backend.StoreProblem();
        SignInScreensBuilder::unavailableReason =
            "Sign-in is unavailable: your saved games could not be opened (see below).";
    } else {
        SignInScreensBuilder::unavailableReason =
            "Sign-in is unavailable: the game's backend did not start.";
    }
    engine::UrlOpener::UseSystemBrowser(true);
    RegisterScenes(services);
    AudioDeviceBridge audio;
    engine::Audio::Install(&audio);
    int status = 0;
    {
        engine::SdlApp app(std::move(commandLine.window));
        status = app.Run([&services](engine::Scene& scene, engine::SdlApp& window) {
            BuildSplashScene(scene, window, services);
        });
    }
    engine::Audio::Install(nullptr);
    return status;
}
