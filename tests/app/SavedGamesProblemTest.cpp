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
#include "shell/StartScreen.h"
#include "tests/services/TempFolder.h"
#include "tests/support/FullDisk.h"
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

// A first launch on a full disk: no store can be made, the start screen says so, and nothing is
// left in the data folder's place of the store (it was to be made aside).
TEST(SavedGamesProblemTest, AFullDiskAtTheFirstLaunchIsSaidAndLeavesNoFileBehind) {
    const engine::LogCapture log;
    TempFolder data;
    const ScopedEnv xdg("XDG_DATA_HOME", data.path().c_str());
    const std::filesystem::path folder = engine::Settings::DefaultFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "gin-server.sqlite";

    BackendHost backend;
    {
        FullDisk full(512);
        ASSERT_TRUE(full.limited());
        EXPECT_FALSE(backend.Start(std::nullopt));
    }
    EXPECT_EQ(backend.StoreProblem().rfind("Your saved games could not be opened: ", 0), 0u)
        << backend.StoreProblem();
    EXPECT_NE(backend.StoreProblem().find("The file would be " + file.string() +
                                          "; nothing was written."),
              std::string::npos)
        << backend.StoreProblem();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("gin-server"), std::string::npos)
            << entry.path() << " left behind";

    // Room again: the next launch makes its store.
    BackendHost next;
    EXPECT_TRUE(next.Start(std::nullopt)) << next.StoreProblem();
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}
