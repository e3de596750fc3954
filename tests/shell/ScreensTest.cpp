/*
 * Drives the shell's screens over a real table and checks which screen is on, whether a game runs
 * and what the splash prints. ScreensTest puts five children under one manager; its tests call the
 * screens' own methods, then compare ChildrenOn() with a pattern in the order start, lobby, area,
 * window, settings. The wallet's coins decide whether the lobby lets a game begin. SplashTest
 * works on the process-wide scene manager instead, with the splash as scene 0 and the main scene
 * as scene 1. Application and SceneManager are shared by the whole test binary, so the fixtures
 * reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/StatsGold.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "shell/GameArea.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/SplashScreen.h"
#include "shell/StartScreen.h"
#include "shell/UIManager.h"
#include "shell/WindowBehaviour.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "tests/support/LogLines.h"
#include "tests/support/TableHarness.h"

using engine::GameObject;
using engine::LogCapture;

namespace {

// The main scene's screens over a real table: the screen manager with the start screen, the
// lobby with its alert, the table screen, a window and a panel that the scene has off at
// launch; the wallet beside them.
class ScreensTest : public ::testing::Test {
protected:
    TableHarness table;
    // Refers into the harness, so table must stay declared above it: members are initialised in
    // declaration order.
    engine::Scene& scene = table.scene;
    StatsGold* wallet = nullptr;
    UIManager* manager = nullptr;
    StartScreen* start = nullptr;
    GameAreaMainScreen* lobby = nullptr;
    GameArea* area = nullptr;
    WindowBehaviour* window = nullptr;
    GameObject* settingsPanel = nullptr;
    GameObject* alertBox = nullptr;
    engine::Text* alertText = nullptr;
    engine::Button* guestButton = nullptr;

    ScreensTest() {
        // Settings left on the shared application by an earlier test would let the launch checks
        // pass without the screens doing anything.
        engine::Application::Reset();
        GameObject* walletObject = scene.CreateGameObject("StatsGold");
        scene.CreateGameObject("Amount", &walletObject->transform())->AddComponent<engine::Text>();
        wallet = walletObject->AddComponent<StatsGold>();

        // Built off and switched on whole, as a loaded scene comes up.
        GameObject* root = scene.CreateGameObject("UIManager");
        root->SetActive(false);
        start = Screen<StartScreen>("StartScreen", root, true);
        GameObject* guest = scene.CreateGameObject("Guest", &start->gameObject().transform());
        guestButton = guest->AddComponent<engine::Button>();
        start->guestButton = guestButton;

        lobby = Screen<GameAreaMainScreen>("Lobby", root, false);
        alertBox = scene.CreateGameObject("Alert", &lobby->gameObject().transform());
        alertText =
            scene.CreateGameObject("Text", &alertBox->transform())->AddComponent<engine::Text>();
        alertBox->SetActive(false);
        lobby->Alert_Box = alertBox;
        lobby->Alert_Text = alertText;

        area = Screen<GameArea>("GameArea", root, false);
        window = Screen<WindowBehaviour>("Window", root, false);
        settingsPanel = scene.CreateGameObject("Settings", &root->transform());
        settingsPanel->SetActive(false);

        // Added after the children exist. Nothing here fills the manager's lists, yet the first
        // test expects all four screens and the settings panel in them.
        manager = root->AddComponent<UIManager>();
        root->SetActive(true);
        // One frame passes before a test body runs, so the creation work of the screens is behind
        // it.
        scene.Step(TableHarness::kFrame);
    }
    ~ScreensTest() override { engine::Application::Reset(); }

    // Makes a child with a CanvasGroup and a screen of type T, in that order, and sets its own
    // switch last. The calls' order fixes the child order that the expected patterns rely on.
    template <typename T>
    T* Screen(const std::string& name, GameObject* parent, bool onAtLaunch) {
        GameObject* object = scene.CreateGameObject(name, &parent->transform());
        object->AddComponent<engine::CanvasGroup>();
        T* screen = object->AddComponent<T>();
        object->SetActive(onAtLaunch);
        return screen;
    }

    // Which of the manager's children are on, in child order.
    std::vector<bool> ChildrenOn() const {
        // Reads each child's own switch, not whether its parents are on as well, so the result
        // does not depend on the root.
        std::vector<bool> on;
        for (const engine::Transform* child : manager->transform().children())
            on.push_back(child->gameObject().activeSelf());
        return on;
    }
    // Any phase but GameEnded counts as running, including the dealing at the start.
    bool GameRunning() const { return table.phase() != GamePhase::GameEnded; }
};

TEST_F(ScreensTest, CreationRegistersEveryScreenAndKeepsTheLaunchState) {
    EXPECT_EQ(UIManager::InScene(scene), manager);
    EXPECT_EQ(StartScreen::InScene(scene), start);
    EXPECT_EQ(GameAreaMainScreen::InScene(scene), lobby);
    EXPECT_EQ(GameArea::InScene(scene), area);
    // The settings panel is missing here because it carries no UiScreen; the manager knows it only
    // through childrenToTurnOff below.
    EXPECT_EQ(manager->screens, (std::vector<engine::UiScreen*>{start, lobby, area, window}));
    // Holds what the scene had off at launch. The start screen was on, so it is not listed.
    EXPECT_EQ(manager->childrenToTurnOff,
              (std::vector<GameObject*>{&lobby->gameObject(), &area->gameObject(),
                                        &window->gameObject(), settingsPanel}));
    // Switched on once for their creation step, then back as the scene had them.
    EXPECT_EQ(ChildrenOn(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(lobby->gameManager, table.table.gameManager);
    EXPECT_NE(lobby->cg, nullptr);
    EXPECT_EQ(start->_startBtn, guestButton);

    const engine::Application& application = engine::Application::Instance();
    EXPECT_TRUE(application.runInBackground);
    EXPECT_EQ(application.sleepTimeout, engine::Application::kNeverSleep);
    EXPECT_EQ(application.targetFrameRate, 60);
}

// Starts from the worst case, all five children on. The start screen has to go off too although it
// is not in childrenToTurnOff, so that list alone would not be enough.
TEST_F(ScreensTest, TurnOffAllScreensPutsBackWhatWasOffAtLaunch) {
    for (const engine::Transform* child : manager->transform().children())
        child->gameObject().SetActive(true);
    manager->TurnOffAllScreens();
    // Parentheses pick the constructor with a count: five entries, each false.
    EXPECT_EQ(ChildrenOn(), (std::vector<bool>(5, false)));

    LogCapture log;
    // A panel that is no screen is left open on purpose: going home must close it as well, not
    // just swap screens.
    settingsPanel->SetActive(true);
    manager->gotoHomePage();
    EXPECT_TRUE(log.Contains("gotoHomePage"));
    EXPECT_EQ(ChildrenOn(), (std::vector<bool>{true, false, false, false, false}));

    area->TurnOnScreen();
    manager->GoToGameAreaMainScreenAndLogout();
    EXPECT_TRUE(log.Contains("GoToGameAreaMainScreen"));
    EXPECT_EQ(ChildrenOn(), (std::vector<bool>{false, true, false, false, false}));
}

struct BalanceCase {
    // 64 bits wide because one case holds 5000000000, beyond the 2147483647 that 32 signed bits
    // can carry.
    int64_t balance;
    bool starts;
};

// The limit is inclusive: 100 starts a game and 99 is refused. A refusal keeps the lobby on, shows
// the alert with its text and logs a line; a start swaps the lobby for the table and leaves the
// alert alone. Zero, a negative balance and one beyond 32 bits go through the same checks.
TEST_F(ScreensTest, TheLobbyStartsAGameOnlyFromABalanceOf100) {
    const BalanceCase cases[] = {
        {100, true}, {99, false}, {0, false}, {-250, false}, {150, true}, {5000000000, true},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance));
        // The cases share one fixture. The game begun with 100 would still run in the case of 99
        // and make the refusal look like a start.
        if (GameRunning()) table.table.gameManager->CloseThisGame();
        manager->GoToGameAreaMainScreenAndLogout();
        // A refusal leaves the alert open with its text. Without this clearing, 150 would inherit
        // both from the case of -250 before it and fail.
        alertBox->SetActive(false);
        alertText->text.clear();
        wallet->SetCoins(c.balance);
        // Opened after the preparation, so that the lines it holds come from OnStart and not from
        // closing the last game.
        LogCapture log;

        lobby->OnStart();

        EXPECT_EQ(GameRunning(), c.starts);
        EXPECT_EQ(area->gameObject().activeSelf(), c.starts);
        EXPECT_EQ(lobby->gameObject().activeSelf(), !c.starts);
        EXPECT_EQ(alertBox->activeSelf(), !c.starts);
        EXPECT_EQ(log.Contains("Less that 100 Rs"), !c.starts);
        EXPECT_EQ(alertText->text,
                  c.starts ? "" : "The amount is not allowed for the game if it is less than 100");
        // The balance is only read, never rewritten.
        EXPECT_EQ(wallet->coins(), c.balance);
        EXPECT_EQ(FirstForgeableLine(log), "");
    }
}

TEST_F(ScreensTest, TheLobbyGameIsAQuickGameAgainstTheBotWithAnEmptyStake) {
    wallet->SetCoins(100);
    manager->GoToGameAreaMainScreenAndLogout();
    lobby->OnStart();
    // Stops the test here when there is no game data, since the optional is dereferenced below.
    ASSERT_TRUE(table.table.gameManager->gameData().has_value());
    EXPECT_EQ(table.table.gameManager->gameType(), GameType::Quick);
    EXPECT_EQ(table.table.gameManager->gameData()->opponentID, "bot");
    EXPECT_TRUE(table.table.gameManager->gameData()->playerStarts);
    EXPECT_EQ(table.table.gameManager->GetBidID(), 0);
    // The deal is spread over frames, so the table is stepped until the hand holds its ten cards,
    // with a limit that keeps a stuck deal from looping forever.
    EXPECT_TRUE(table.StepUntil(
        [&] { return table.table.playerHand->GetCardsFromZone().size() == 10; }, 6.0f));
}

// OnStartNewGame applies the balance check too, but its refusal shows the alert without the log
// line that OnStart writes. With 500 coins the table screen opens, yet no game came before, so the
// game manager only logs that it has ended and the phase stays GameEnded.
TEST_F(ScreensTest, TheNextRoundButtonChecksTheBalanceAndDealsNothingWithoutAGame) {
    manager->GoToGameAreaMainScreenAndLogout();
    wallet->SetCoins(20);
    LogCapture refused;
    lobby->OnStartNewGame();
    EXPECT_TRUE(alertBox->activeSelf());
    EXPECT_FALSE(refused.Contains("Less that 100 Rs"));
    EXPECT_TRUE(lobby->gameObject().activeSelf());

    wallet->SetCoins(500);
    LogCapture log;
    lobby->OnStartNewGame();
    EXPECT_TRUE(log.Contains("Game already ended"));
    EXPECT_TRUE(area->gameObject().activeSelf());
    EXPECT_FALSE(lobby->gameObject().activeSelf());
    EXPECT_FALSE(GameRunning());
}

// OnStart of the start screen begins a game even with 0 coins, unlike the lobby's. The guest
// button is pressed through its own handler, which shows that the wiring works and not just the
// method behind it.
TEST_F(ScreensTest, TheStartScreenPlaysWithoutABalanceAndTheGuestGoesToTheLobby) {
    wallet->SetCoins(0);
    start->OnStart();
    EXPECT_TRUE(GameRunning());
    EXPECT_TRUE(area->gameObject().activeSelf());
    EXPECT_FALSE(start->gameObject().activeSelf());

    manager->gotoHomePage();
    LogCapture log;
    ASSERT_TRUE(guestButton->Press());
    EXPECT_TRUE(log.Contains("guest Login"));
    EXPECT_TRUE(lobby->gameObject().activeSelf());
    EXPECT_FALSE(start->gameObject().activeSelf());
}

// Leaving takes two steps: OnLeaveGame asks, and OnYes on the decision popup confirms. The
// settings panel is opened beforehand to prove that the return to the lobby closes it along with
// the table.
TEST_F(ScreensTest, LeavingAGameReturnsToTheLobbyAlone) {
    wallet->SetCoins(100);
    lobby->OnStart();
    table.StepFor(1.0);
    settingsPanel->SetActive(true);

    table.table.gameManager->OnLeaveGame();
    table.table.decisionPopup->OnYes();

    EXPECT_FALSE(GameRunning());
    EXPECT_EQ(ChildrenOn(), (std::vector<bool>{false, true, false, false, false}));
}

// Compares the screens, the game phase and the window's state before and after the key, and
// expects no error in the log. A back key that closed a window or left a game would show in one of
// these.
TEST_F(ScreensTest, TheBackKeyChangesNothingOnAnyScreen) {
    wallet->SetCoins(100);
    // The states run in this order on one fixture, each on top of the last: the window is opened
    // over whatever the lobby's start has left.
    const std::vector<std::function<void()>> states = {
        [&] { manager->gotoHomePage(); },
        [&] { manager->GoToGameAreaMainScreenAndLogout(); },
        [&] { lobby->OnStart(); },
        [&] { window->ShowWindow(); },
    };
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        states[i]();
        // Lets opening movements settle first, so a change still under way is not blamed on the
        // key.
        table.StepFor(0.5);
        const std::vector<bool> before = ChildrenOn();
        const GamePhase phase = table.phase();
        const bool open = window->isOpen;
        LogCapture log;

        scene.events().BackKey();
        scene.Step(TableHarness::kFrame);

        EXPECT_EQ(ChildrenOn(), before);
        EXPECT_EQ(table.phase(), phase);
        EXPECT_EQ(window->isOpen, open);
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    }
}

// isOpen drops during the call itself, while the object is checked for being off only after
// another half second, which leaves time for a closing animation.
TEST_F(ScreensTest, CloseAllWindowsClosesTheOpenOnes) {
    window->ShowWindow();
    table.StepFor(0.5);
    ASSERT_TRUE(window->isOpen);
    manager->CloseAllWindows();
    EXPECT_FALSE(window->isOpen);
    table.StepFor(0.5);
    EXPECT_FALSE(window->gameObject().activeSelf());
}

// --- Splash -----------------------------------------------------------------------------------

class SplashTest : public ::testing::Test {
protected:
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    // Set by the loader of scene 0 and replaced on each load, so it must be read afresh after
    // loading.
    SplashScreen* splash = nullptr;
    int deviceYear = 2024;

    SplashTest() {
        engine::Application::Reset();
        scenes.Clear();
        // The loader captures this fixture, which is why the destructor clears the scene manager:
        // a loader left behind would point at a dead object.
        scenes.RegisterScene(0, [this](engine::Scene& scene) {
            GameObject* object = scene.CreateGameObject("Splash");
            scene.CreateGameObject("Text", &object->transform())->AddComponent<engine::Text>();
            splash = object->AddComponent<SplashScreen>();
            // Replaces the clock after the component is added but before its first frame, when the
            // notice is made. It reads deviceYear when called, so a test may set the year before
            // loading.
            splash->currentYear = [this] { return deviceYear; };
        });
        scenes.RegisterScene(1, [](engine::Scene& scene) { scene.CreateGameObject("Main"); });
    }
    ~SplashTest() override { scenes.Clear(); }

    // A missing text field gives a marker that fails the comparison with a readable message
    // instead of a null dereference.
    std::string Notice() {
        return splash->textField ? splash->textField->text : std::string("<no text>");
    }
};

// The range starts at 2014 and ends at the device year or 2016, whichever is later: 1970 gives
// 2014-2016, as a device with an unset clock would, and 2031 gives 2014-2031.
TEST_F(SplashTest, TheNoticeNamesProductAndOwnerAndNeverEndsBefore2016) {
    engine::Application::Instance().productName = "Table Gin";
    engine::Application::Instance().companyName = "Example Games";
    const std::pair<int, const char*> years[] = {
        {1970, "2014-2016"}, {2015, "2014-2016"}, {2016, "2014-2016"}, {2031, "2014-2031"}};
    for (const auto& [year, range] : years) {
        SCOPED_TRACE(year);
        deviceYear = year;
        // A load replaces the running splash after the frame; the next frame starts it.
        scenes.LoadScene(0);
        scenes.Step(0.02f);
        scenes.Step(0.02f);
        EXPECT_EQ(Notice(), std::string("Table Gin is a trademark of Example Games.\n\u00A9 ") +
                                range + " Example Games. All rights reserved.");
    }
}

TEST_F(SplashTest, TheMainSceneReplacesTheSplashAfterTwoSeconds) {
    scenes.LoadScene(0);
    // 99 frames of 0.02 s make 1.98 s, just short of two seconds. The two further frames reach
    // 2.02 s, which also covers the swap that follows the frame asking for it.
    for (int frame = 0; frame < 99; ++frame) scenes.Step(0.02f);
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    scenes.Step(0.02f);
    scenes.Step(0.02f);
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    ASSERT_NE(scenes.activeScene(), nullptr);
    EXPECT_NE(scenes.activeScene()->Find("Main"), nullptr);
}

}  // namespace
