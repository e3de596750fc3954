// gin-rummy: the game in a window. The splash scene shows its notice for two seconds and asks
// for the main scene, which holds the table and every screen.
//   gin-rummy [--size WxH] [--fullscreen] [--screenshot FILE --at SECONDS] [--seed S] [--stats]
//             [--backend URL]
// The player's settings (the accepted terms) live in $XDG_DATA_HOME/gin-rummy, else
// ~/.local/share/gin-rummy. The backend is the one at --backend URL, else the one in the setting
// "mainDomain", else a gin-server started inside the game on a free loopback port (its database
// in the same folder).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/AudioDeviceBridge.h"
#include "app/BackendHost.h"
#include "app/DataFolderLock.h"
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

void RegisterScenes() {
    engine::SceneManager& manager = engine::SceneManager::Instance();
    manager.RegisterScene(kSplashSceneIndex, SplashSceneBuilder::BuildScene);
    manager.RegisterScene(SplashScreen::kMainSceneIndex, MainSceneBuilder::BuildScene);
}

void BuildMainScene(engine::Scene& scene, engine::SdlApp& app) {
    MainSceneBuilder::Build(scene);
    GameManager* table = GameManager::InScene(scene);
    if (app.options().seed && table != nullptr) table->nextGameSeed = *app.options().seed;
}

void BuildSplashScene(engine::Scene& scene, engine::SdlApp& app) {
    SplashSceneBuilder::Build(scene);
    auto* bridge = scene.CreateGameObject("SceneLoadBridge")->AddComponent<SceneLoadBridge>();
    bridge->registerScenes = RegisterScenes;
    bridge->onLoadRequested = [&app] { app.LoadScene(BuildMainScene); };
}

// Takes "--backend URL" (or "--backend=URL") out of the arguments, leaving the window's own.
std::optional<std::string> TakeBackendOption(std::vector<char*>& args, bool& missingValue) {
    std::optional<std::string> backend;
    const std::string flag = "--backend";
    for (size_t i = 1; i < args.size();) {
        const std::string arg = args[i];
        if (arg == flag) {
            if (i + 1 >= args.size()) {
                missingValue = true;
                return std::nullopt;
            }
            backend = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        } else if (arg.rfind(flag + "=", 0) == 0) {
            backend = arg.substr(flag.size() + 1);
            args.erase(args.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return backend;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything finds the data folder.
    GameIdentity::Install();
    std::vector<char*> args(argv, argv + argc);
    bool missingValue = false;
    const std::optional<std::string> backendOption = TakeBackendOption(args, missingValue);
    if (missingValue) {
        std::fprintf(stderr, "gin-rummy: --backend needs an address\n");
        return 2;
    }
    if (backendOption && !BackendHost::BaseAddress(*backendOption)) {
        std::fprintf(stderr, "gin-rummy: --backend must be an http or https address\n");
        return 2;
    }
    // Before anything of the data folder is read or written.
    DataFolderLock folderLock;
    if (const auto problem = folderLock.Take(engine::Settings::DefaultFolder())) {
        std::fprintf(stderr, "gin-rummy: %s\n", problem->c_str());
        return 1;
    }
    BackendHost backend;
    // Sign-in and the players' records live on the same backend; without one, guests only.
    if (backend.Start(backendOption)) {
        SignInServices::Install(BackendHost::MainDomain(), backend.MailFolder());
    } else if (!backend.StoreProblem().empty()) {
        StartScreenBuilder::notice = backend.StoreProblem();
        SignInScreensBuilder::unavailableReason =
            "Sign-in is unavailable: your saved games could not be opened (see below).";
    } else {
        SignInScreensBuilder::unavailableReason =
            "Sign-in is unavailable: the game's backend did not start.";
    }
    engine::UrlOpener::UseSystemBrowser(true);
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    RegisterScenes();
    AudioDeviceBridge audio;
    engine::Audio::Install(&audio);
    const int status =
        engine::SdlApp::Main(argc, argv, GameIdentity::Window(), BuildSplashScene);
    engine::Audio::Install(nullptr);
    SignInServices::Uninstall();
    return status;
}
