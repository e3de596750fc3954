// The built-in server's store that cannot be opened: the game starts without its backend, the
// start screen says why and where the file is, SIGN IN stays greyed with the reason, and the
// file is left as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/BackendHost.h"
#include "app/MainSceneBuilder.h"
#include "app/SignInScreensBuilder.h"
#include "app/StartScreenBuilder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/DefaultAuthService.h"
#include "shell/StartScreen.h"
#include "tests/services/TempFolder.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Any text of the scene that contains `piece`.
bool ShowsText(engine::Scene& scene, const std::string& piece) {
    for (const engine::Text* text : scene.FindObjectsOfType<engine::Text>(false))
        if (text->text.find(piece) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(SavedGamesProblemTest, AnEmptyStoreIsLeftAloneAndTheStartScreenSaysWhereItIs) {
    const engine::LogCapture log;
    TempFolder data;
    const ScopedEnv xdg("XDG_DATA_HOME", data.path().c_str());
    const std::filesystem::path file = engine::Settings::DefaultFolder() / "gin-server.sqlite";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file).close();

    BackendHost backend;
    EXPECT_FALSE(backend.Start(std::nullopt));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(backend.StoreProblem(),
              "Your saved games could not be opened: it is empty (0 bytes). The file is " +
                  file.string() + "; it is left as it is.");

    ASSERT_FALSE(DefaultAuthService::IsConfigured());
    StartScreenBuilder::notice = backend.StoreProblem();
    SignInScreensBuilder::unavailableReason =
        "Sign-in is unavailable: your saved games could not be opened (see below).";
    engine::Scene scene;
    const MainScene main = MainSceneBuilder::Build(scene);
    StartScreenBuilder::notice.clear();
    SignInScreensBuilder::unavailableReason.clear();
    main.startScreen->gameObject().SetActive(true);
    EXPECT_TRUE(ShowsText(scene, "Your saved games could not be opened: it is empty (0 bytes)"));
    EXPECT_TRUE(ShowsText(scene, file.string()));
    EXPECT_TRUE(main.signInButton->gameObject().activeSelf());
    EXPECT_FALSE(main.signInButton->interactable);
    EXPECT_TRUE(ShowsText(scene, "Sign-in is unavailable: your saved games could not be opened"));
}
