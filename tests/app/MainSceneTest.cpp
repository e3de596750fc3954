/*
 * Builds the game's main scene inside the test process and uses it as a player would: a fixture
 * stores settings, builds the scene, steps it by fixed frames and taps controls at points found on
 * the screen. The tests then read back texts, active flags, coins and stored settings. One group
 * walks through the terms gate, lobby, table, profile, options and a full round; another, on a
 * derived fixture, switches screens on and measures where texts and controls lie. Settings are
 * shared by the whole process, so keys are prepared before the build and several are deleted after
 * use.
 */
#include <gtest/gtest.h>

#include "account/Cloud_DataBase.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AvatarSelectionManager.h"
#include "account/CoinAccount.h"
#include "account/TermsGate.h"
#include "account/HintMsg.h"
#include "account/PlayerManager.h"
#include "account/StatsGold.h"
#include "app/MainSceneBuilder.h"
#include "app/TableHints.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SmartTouchHuman.h"
#include "app/sim/TableTouch.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiScreen.h"
#include "match/GameManager.h"
#include "scoring/PlayerUI.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/RoundResultPanel.h"
#include "scoring/RoundResult.h"
#include "services/InMemoryCloudJsonDatabase.h"
#include "services/InMemoryCoinLedger.h"
#include "services/ServiceContext.h"
#include "shell/ClickableBehaviour.h"
#include "shell/DecisionPopup.h"
#include "shell/GameArea.h"
#include "shell/FullscreenTextMessage.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/SoundManager.h"
#include "shell/StartScreen.h"
#include "shell/Tutorial_Panels.h"
#include "shell/UIManager.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "table/TablePace.h"

namespace {

using engine::GameObject;

// The tests' clock: each step moves the scene on by this many seconds, however long it takes to
// run.
constexpr float kFrame = 1.0f / 60;

// The main scene as the game builds it, stepped frame by frame and touched where a finger
// would touch it. `accepted` is the stored acceptance of the terms at launch.
class MainSceneTest : public ::testing::Test {
protected:
    // The settings are written before the build because the scene reads them as it is made. They
    // outlive the fixture, being one object for the process, so both cases write the key: set for
    // a returning player, deleted for a first launch.
    explicit MainSceneTest(bool accepted = true) {
        engine::Settings& settings = engine::Settings::Instance();
        if (accepted) {
            settings.SetInt(TermsGate::kAcceptKey, 1);
            // A guest's name and picture are kept between sessions; each test starts without.
            settings.DeleteKey(Cloud_DataBase::kGuestNameKey);
            settings.DeleteKey(Cloud_DataBase::kGuestPictureKey);
        } else {
            settings.DeleteKey(TermsGate::kAcceptKey);
        }
        // The in-memory cloud goes into the services before they are registered, and these are
        // registered before the build, so the scene is made with them in place.
        services.cloud = std::make_shared<InMemoryCloudJsonDatabase>();
        scene.Register(services);
        main = MainSceneBuilder::Build(scene);
        Step(2);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(kFrame);
    }
    // The cast drops the fraction, so a frame is added to cover the time in full: 6 s gives 359 or
    // 360 after rounding, and at least 360 steps.
    void StepFor(float seconds) { Step(static_cast<int>(seconds / kFrame) + 1); }

    // A tap where a finger can reach `object`; fails the test when nothing of it is uncovered.
    void Tap(const GameObject& object) {
        // No value comes back when other objects cover all of it. The assertion leaves only this
        // function: the test is marked as failed but goes on.
        const std::optional<engine::Vector2> point = touch.TouchPointOf(object);
        ASSERT_TRUE(point.has_value()) << "nothing of '" << object.name() << "' can be touched";
        // The tap takes effect as frames are stepped; with both done here, a test can read the
        // result right after Tap.
        touch.Inject(TableTouch::Kind::Tap, *point);
        Step(2);
    }
    void Tap(const engine::Component& control) { Tap(control.gameObject()); }

    // Goes in as a guest. The start button must be uncovered, so the terms have to be accepted
    // first.
    void EnterLobby() { Tap(*main.guestButton); }
    // True only when the screen and all its parents are active; it says nothing of whether
    // something covers it.
    bool On(const engine::Component& screen) const {
        return screen.gameObject().activeInHierarchy();
    }
    GamePhase Phase() const { return main.table.gameManager->gamePhase(); }

    // Declared first, so it is already capturing when the constructor's body builds the scene; the
    // launch test looks for a message from that time.
    engine::LogCapture log;
    ServiceContext services;
    engine::Scene scene;
    MainScene main;
    // Refers to the scene, so it has to stay below it: members are made in this order and
    // destroyed in reverse.
    TableTouch touch{scene};
};

// The same scene for a player who has never accepted the terms: the gate is up and the lobby
// cannot be reached yet.
class FirstLaunchTest : public MainSceneTest {
protected:
    FirstLaunchTest() : MainSceneTest(false) {}
};

TEST_F(FirstLaunchTest, TheGateCoversTheStartScreenUntilAcceptedAndThenCloses) {
    for (GameObject* panel : main.gatePanels) EXPECT_TRUE(panel->activeInHierarchy());
    // The start screen is active all along; the gate lies over it and does not switch it off.
    EXPECT_TRUE(On(*main.startScreen));
    // Nothing beneath the gate can be reached, nor seen: its layer is opaque.
    EXPECT_FALSE(touch.TouchPointOf(main.guestButton->gameObject()).has_value());
    const auto* layer = main.gatePanels[0]->transform().Find("Dimmer")->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(layer->color.a, 1.0f);

    // One ACCEPT: pressed before every box is ticked it explains and accepts nothing.
    Tap(*main.gateToggles[0]);
    Tap(*main.gateToggles[1]);
    EXPECT_FALSE(main.gateHint->gameObject().activeInHierarchy());
    Tap(*main.gateAcceptButton);
    EXPECT_TRUE(main.gateHint->gameObject().activeInHierarchy());
    EXPECT_EQ(main.gateHint->text, "Tick all three boxes to accept");
    // The default is 0, so this holds whether the key is absent or stored as 0.
    EXPECT_EQ(engine::Settings::Instance().GetInt(TermsGate::kAcceptKey, 0), 0);
    for (GameObject* panel : main.gatePanels) EXPECT_TRUE(panel->activeInHierarchy());

    // The last box makes it ready, and the hint goes; the press accepts and closes the gate.
    Tap(*main.gateToggles[2]);
    EXPECT_FALSE(main.gateHint->gameObject().activeInHierarchy());
    Tap(*main.gateAcceptButton);
    EXPECT_EQ(engine::Settings::Instance().GetInt(TermsGate::kAcceptKey), 1);
    for (GameObject* panel : main.gatePanels) EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_TRUE(touch.TouchPointOf(main.guestButton->gameObject()).has_value());
}

TEST_F(FirstLaunchTest, TheAcceptButtonLooksDisabledUntilEveryBoxIsTicked) {
    const auto* picture = main.gateAcceptButton->gameObject().GetComponent<engine::Image>();
    const auto* caption =
        main.gateAcceptButton->transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    // The look is checked before each tap, that is with 0, 1 and 2 boxes ticked; the full colours
    // after the loop belong to 3.
    for (engine::Toggle* toggle : main.gateToggles) {
        EXPECT_LT(picture->color.r, 0.6f);
        EXPECT_LT(caption->color.a, 1.0f);
        Tap(*toggle);
    }
    EXPECT_EQ(picture->color.r, 1.0f);
    EXPECT_EQ(caption->color.a, 1.0f);
    // Unticking one greys it again.
    Tap(*main.gateToggles[1]);
    EXPECT_LT(picture->color.r, 0.6f);
}

TEST_F(MainSceneTest, LaunchShowsTheStartScreenAlone) {
    EXPECT_EQ(UIManager::InScene(scene), main.uiManager);
    EXPECT_TRUE(log.Contains("Loading Default"));
    for (GameObject* panel : main.gatePanels) EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_TRUE(On(*main.startScreen));
    EXPECT_FALSE(On(*main.lobby));
    EXPECT_FALSE(On(*main.roundEnd.screen));
    EXPECT_FALSE(main.profileScreen->activeInHierarchy());
    EXPECT_FALSE(main.statsScreen->activeInHierarchy());
    EXPECT_FALSE(main.alertBox->activeInHierarchy());
    EXPECT_FALSE(main.tutorial->Tutorial_Panel->activeInHierarchy());
    // Every screen and window registered with the screen manager.
    const std::vector<engine::UiScreen*>& screens = main.uiManager->screens;
    for (engine::UiScreen* screen :
         std::vector<engine::UiScreen*>{main.startScreen, main.lobby, main.gameArea,
                                        main.roundEnd.screen, main.table.decisionPopup})
        EXPECT_NE(std::find(screens.begin(), screens.end(), screen), screens.end());
    EXPECT_EQ(main.guestButton->gameObject().GetComponent<ClickableBehaviour>() != nullptr, true);
}

TEST_F(MainSceneTest, AGuestPlaysAGameAndLeavesItForTheLobby) {
    EnterLobby();
    EXPECT_TRUE(log.Contains("guest Login"));
    EXPECT_TRUE(main.playerManager->isGuest);
    EXPECT_TRUE(On(*main.lobby));
    EXPECT_FALSE(On(*main.startScreen));
    EXPECT_FALSE(On(*main.gameArea));
    EXPECT_EQ(main.balanceText->text, std::to_string(MainSceneBuilder::kGuestCoins));

    Tap(*main.playButton);
    EXPECT_TRUE(On(*main.gameArea));
    EXPECT_FALSE(On(*main.lobby));
    // Time for the deal to finish: after it each side holds ten cards and play has reached
    // PassTakeDiscard.
    StepFor(6);
    EXPECT_EQ(Phase(), GamePhase::PassTakeDiscard);
    EXPECT_EQ(main.table.playerHand->GetCardsFromZone().size(), 10u);
    EXPECT_EQ(main.table.opponentHand->GetCardsFromZone().size(), 10u);

    Tap(*main.leaveButton);
    StepFor(0.5f);
    DecisionPopup* question = main.table.decisionPopup;
    ASSERT_TRUE(question->isOpen);
    EXPECT_EQ(question->_txt->text, "Leave the current game? This will count as a loss.");
    // This button is the yes: the game ends, and the leaver pays 50 coins.
    Tap(*question->_btn);
    StepFor(0.5f);
    EXPECT_EQ(Phase(), GamePhase::GameEnded);
    EXPECT_TRUE(On(*main.lobby));
    EXPECT_FALSE(On(*main.gameArea));
    EXPECT_FALSE(question->gameObject().activeInHierarchy());
    // The loss it announced: the stop-game penalty.
    EXPECT_EQ(main.wallet->coins(), MainSceneBuilder::kGuestCoins - 50);
}

TEST_F(MainSceneTest, ALowBalanceIsExplainedAndFreeCoinsOnlyComeBelowTheMinimum) {
    EnterLobby();
    Tap(*main.freeCoinsButton);
    EXPECT_TRUE(main.hint->gameObject().activeInHierarchy());
    EXPECT_EQ(main.wallet->coins(), MainSceneBuilder::kGuestCoins);
    Tap(*main.hint->gameObject()
             .transform()
             .Find("CloseButton")
             ->gameObject()
             .GetComponent<engine::Button>());
    EXPECT_FALSE(main.hint->gameObject().activeInHierarchy());

    // One coin under the minimum of 100, the nearest balance that must be refused.
    main.wallet->SetCoins(99);
    Step();
    Tap(*main.playButton);
    EXPECT_TRUE(main.alertBox->activeInHierarchy());
    EXPECT_EQ(main.alertText->text,
              "The amount is not allowed for the game if it is less than 100");
    // GameEnded is also the phase when no game has begun, so it shows that the refused tap started
    // nothing.
    EXPECT_EQ(Phase(), GamePhase::GameEnded);
    EXPECT_FALSE(On(*main.gameArea));
    Tap(*main.alertCloseButton);
    EXPECT_FALSE(main.alertBox->activeInHierarchy());

    Tap(*main.freeCoinsButton);
    // The coins are topped up to 200, not raised by 200: 99 becomes 200, not 299.
    EXPECT_EQ(main.wallet->coins(), 200);
    EXPECT_EQ(main.balanceText->text, "200");
}

// A signed-in player's free coins that cannot reach the server: the hint says nothing changed
// yet and the request is kept; when the server is back the coins come and the hint says so.
TEST_F(MainSceneTest, FreeCoinsThatCannotReachTheServerAreAskedForLaterAndTheOutcomeShown) {
    // The ledger keeps the coins on the server's side and starts at 40. It must be in place before
    // SignIn, after which the wallet shows its balance instead of the guest's coins.
    auto ledger = std::make_shared<InMemoryCoinLedger>(40);
    main.coins->ledger = ledger;
    EnterLobby();
    main.coins->SignIn("u1");
    StepFor(0.2f);
    ASSERT_EQ(main.wallet->coins(), 40);
    ledger->reachable = false;
    Tap(*main.freeCoinsButton);
    StepFor(0.2f);
    EXPECT_TRUE(main.hint->gameObject().activeInHierarchy());
    EXPECT_EQ(main.hint->alterText->text,
              "Could not reach the server: nothing has changed yet. Your free coins are asked for "
              "again when the server is back.");
    EXPECT_EQ(main.wallet->coins(), 40);
    // Hidden by hand, so that the hint seen after the retry is a new one.
    main.hint->gameObject().SetActive(false);

    ledger->reachable = true;
    StepFor(main.coins->retrySeconds + 0.5f);
    EXPECT_EQ(main.wallet->coins(), 200);
    EXPECT_TRUE(main.hint->gameObject().activeInHierarchy());
    EXPECT_EQ(main.hint->alterText->text, "Your balance is back to 200 coins. Good luck!");
    // The count is exact: a free-coin request booked twice would add an entry.
    EXPECT_EQ(ledger->entries().size(), 2u);
}

TEST_F(MainSceneTest, TheRefusalOffersTheFreeCoinsAndThenTheGameStarts) {
    EnterLobby();
    main.wallet->SetCoins(40);
    Step();
    Tap(*main.playButton);
    ASSERT_TRUE(main.alertBox->activeInHierarchy());
    Tap(*main.alertFreeCoinsButton);
    EXPECT_FALSE(main.alertBox->activeInHierarchy());
    EXPECT_EQ(main.wallet->coins(), 200);
    EXPECT_TRUE(main.hint->gameObject().activeInHierarchy());
    // The hint is still open here; the tap succeeds only because it leaves at least part of the
    // play button uncovered.
    Tap(*main.playButton);
    EXPECT_TRUE(On(*main.gameArea));
}

TEST_F(MainSceneTest, TheTutorialStopsTheClockWhilePagingThroughEveryPage) {
    EnterLobby();
    Tap(*main.tutorialButton);
    ASSERT_TRUE(main.tutorial->isShowing());
    // The scene's time stands still, yet frames are stepped and taps are still answered.
    EXPECT_EQ(scene.clock().timeScale(), 0.0f);
    const auto nextLabel = [this] {
        return main.tutorialNextButton->transform().Find("Text")->gameObject().GetComponent<engine::Text>()->text;
    };
    EXPECT_FALSE(main.tutorialBackButton->gameObject().activeInHierarchy()) << "no way back yet";
    const size_t pages = main.tutorial->Info_Panels.size();
    EXPECT_EQ(pages, Tutorial_Panels::Pages().size());
    // Page 0 is already open, so n pages take n - 1 taps on NEXT and the loop ends on the last
    // page.
    for (size_t page = 1; page < pages; ++page) {
        EXPECT_EQ(nextLabel(), "NEXT") << page;
        Tap(*main.tutorialNextButton);
        EXPECT_TRUE(main.tutorial->Info_Panels[page]->activeInHierarchy()) << page;
        EXPECT_TRUE(main.tutorialBackButton->gameObject().activeInHierarchy()) << page;
    }
    // The last page is done, not skipped; BACK returns to the page before.
    EXPECT_EQ(nextLabel(), "DONE");
    EXPECT_FALSE(main.tutorialSkipButton->gameObject().activeInHierarchy());
    Tap(*main.tutorialBackButton);
    EXPECT_TRUE(main.tutorial->Info_Panels[pages - 2]->activeInHierarchy());
    EXPECT_EQ(nextLabel(), "NEXT");
    EXPECT_TRUE(main.tutorialSkipButton->gameObject().activeInHierarchy());
    // From the last page but one, the first tap opens the last page and the second, now on DONE,
    // closes the tutorial.
    Tap(*main.tutorialNextButton);
    Tap(*main.tutorialNextButton);
    EXPECT_FALSE(main.tutorial->isShowing());
    EXPECT_FALSE(main.tutorial->Tutorial_Panel->activeInHierarchy());
    EXPECT_EQ(scene.clock().timeScale(), 1.0f);
}

TEST_F(MainSceneTest, TheTutorialShowsASetARunAKnockAndALayoff) {
    std::vector<std::string> captions;
    // The tutorial is closed in this test, so inactive texts are asked for too. A page without a
    // child named Picture adds nothing, and the order is that of the pages.
    for (GameObject* page : main.tutorial->Info_Panels)
        if (engine::Transform* picture = page->transform().Find("Picture"))
            for (const engine::Text* caption : picture->gameObject().GetComponentsInChildren<engine::Text>(true))
                captions.push_back(caption->text);
    EXPECT_EQ(captions, (std::vector<std::string>{"A SET", "A RUN", "KNOCK WITH 7 DEADWOOD",
                                                  "A LAYOFF"}));
}

TEST_F(MainSceneTest, TheProfileEditsTheNameAndPictureShownInTheLobby) {
    EnterLobby();
    Tap(*main.profileButton);
    ASSERT_TRUE(main.profileScreen->activeInHierarchy());
    EXPECT_TRUE(main.guestNote->activeInHierarchy());

    Tap(*main.changeAvatarButton);
    // A new guest starts with picture 0, so the ring is on that one alone.
    for (size_t i = 0; i < main.avatarChosenMarks.size(); ++i)
        EXPECT_EQ(main.avatarChosenMarks[i]->activeInHierarchy(), i == 0) << "the ring on " << i;
    Tap(*main.avatarChoices[3]);
    EXPECT_EQ(main.profile->selectedAvatar.path, "Avatars/avatar_3");
    Tap(*main.changeAvatarButton);
    EXPECT_TRUE(main.avatarChosenMarks[3]->activeInHierarchy());
    EXPECT_FALSE(main.avatarChosenMarks[0]->activeInHierarchy());
    Tap(*main.profile->avatarSelectionPanel->transform().Find("BackButton")->gameObject().GetComponent<engine::Button>());
    EXPECT_FALSE(main.profile->avatarSelectionPanel->activeInHierarchy());

    Tap(*main.editButtons[0]);
    engine::InputField* field = main.profile->nameInputField;
    ASSERT_TRUE(field->gameObject().activeInHierarchy());
    // EDIT puts the caret in the field: typing goes there without a tap on it.
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(field->textComponent->showCaret);
    EXPECT_FALSE(field->placeholder->enabled()) << "the placeholder hides behind a text";
    // The length is read once, before the text shrinks. Compared afresh with a rising counter, it
    // would stop the loop halfway through the old name.
    for (size_t i = field->text().size(); i > 0; --i) field->Backspace();
    EXPECT_TRUE(field->placeholder->enabled());
    field->TypeText("Ada");
    EXPECT_FALSE(field->placeholder->enabled());
    // No hint yet, so the one after the tap must come from SAVE.
    EXPECT_FALSE(main.hint->gameObject().activeInHierarchy());
    Tap(*main.saveProfileButton);
    EXPECT_EQ(main.profile->Player_Name_Text->text, "Ada");
    EXPECT_TRUE(main.hint->gameObject().activeInHierarchy()) << "SAVE confirms";
    EXPECT_EQ(main.hint->alterText->text, "Your profile is saved.");

    Tap(*main.profileCloseButton);
    Step();
    EXPECT_FALSE(main.profileScreen->activeInHierarchy());
    EXPECT_EQ(main.lobbyName->text, "Ada");
    EXPECT_EQ(main.lobbyAvatar->sprite.path, "Avatars/avatar_3");

    Tap(*main.statsButton);
    EXPECT_TRUE(main.statsScreen->activeInHierarchy());
    EXPECT_EQ(main.playerManager->totalGamesPlayedText->text, "0");
    EXPECT_EQ(main.playerManager->bestPointsText->text, "0.00");
    Tap(*main.statsCloseButton);

    // At the table the player's panel shows the same face and name, the opponent one of its own.
    Tap(*main.playButton);
    Step();
    const PlayerUI& panel = *main.table.playerUI;
    EXPECT_EQ(panel.playerAvatar->sprite.path, "Avatars/avatar_3");
    // ShownText gives what the label displays: the stored Ada appears in capitals.
    EXPECT_EQ(engine::ShownText(*panel.playerName), "ADA");
    const std::string opponentFace = main.table.enemyUI->playerAvatar->sprite.path;
    EXPECT_NE(opponentFace, "Avatars/avatar_0");
    EXPECT_NE(opponentFace, "Avatars/avatar_1");
    EXPECT_NE(opponentFace, "Avatars/avatar_4");
}

TEST_F(MainSceneTest, TheSoundSwitchesAreRememberedAndReachableAtTheTable) {
    EnterLobby();
    Tap(*main.soundToggle);
    EXPECT_TRUE(main.soundManager->isMuted);
    // The default is the opposite of the expected value, so a key that was never stored would fail
    // the check.
    EXPECT_EQ(engine::Settings::Instance().GetInt("Sound", 1), 0);

    Tap(*main.playButton);
    EXPECT_FALSE(main.optionsMenu->activeInHierarchy());
    Tap(*main.optionsMenuButton);
    ASSERT_TRUE(main.optionsMenu->activeInHierarchy());
    EXPECT_FALSE(main.tableSoundToggle->isOn()) << "the table's switch shows the lobby's choice";
    // Sound goes on again and music off, both from the table; the lobby's switches must follow.
    Tap(*main.tableSoundToggle);
    Tap(*main.tableMusicToggle);
    EXPECT_FALSE(main.soundManager->isMuted);
    EXPECT_TRUE(main.soundToggle->isOn());
    EXPECT_FALSE(main.musicToggle->isOn());
    EXPECT_EQ(engine::Settings::Instance().GetInt("Sound", 0), 1);
    EXPECT_EQ(engine::Settings::Instance().GetInt("Music", 1), 0);
    Tap(*main.optionsMenuButton);
    EXPECT_FALSE(main.optionsMenu->activeInHierarchy());
    // The keys would otherwise stay for the next test that builds a scene in this process.
    engine::Settings::Instance().DeleteKey("Sound");
    engine::Settings::Instance().DeleteKey("Music");
}

TEST_F(MainSceneTest, TheTablesOptionsStartOffAndAreRememberedLikeTheSounds) {
    engine::Settings& settings = engine::Settings::Instance();
    EXPECT_FALSE(main.hintToggle->isOn());
    EXPECT_FALSE(main.tableHints->enabled());
    EXPECT_FALSE(main.fastPaceToggle->isOn());
    EXPECT_EQ(main.tablePace->delayScale(), 1.0f);
    EnterLobby();
    Tap(*main.playButton);
    Tap(*main.optionsMenuButton);
    ASSERT_TRUE(main.optionsMenu->activeInHierarchy());
    EXPECT_EQ(engine::ShownText(*main.optionsMenuButton->gameObject()
                                     .transform()
                                     .Find("Text")
                                     ->gameObject()
                                     .GetComponent<engine::Text>()),
              "OPTIONS");
    const Card* queen = main.table.gameManager->scene().FindObjectsOfType<Card>(true).front();
    EXPECT_EQ(queen->currentCardSet, 0);
    Tap(*main.hintToggle);
    Tap(*main.fastPaceToggle);
    Tap(*main.fourColourToggle);
    EXPECT_EQ(queen->currentCardSet, 1) << "every card shows the four-colour deck";
    EXPECT_TRUE(main.tableHints->enabled());
    // Fast pace cuts the delays to a third: a scale of 1/3 turns a wait of 0.9 s into 0.3 s.
    EXPECT_NEAR(main.tablePace->delayScale(), 1.0f / 3, 1e-6);
    EXPECT_EQ(settings.GetInt("Hints", 0), 1);
    EXPECT_EQ(settings.GetInt("FastPace", 0), 1);
    EXPECT_EQ(settings.GetInt("FourColourDeck", 0), 1);

    // The next launch starts with them on.
    engine::Scene next;
    // A second scene beside the first; the choices reach it through the stored settings, not from
    // the switches tapped above.
    const MainScene again = MainSceneBuilder::Build(next);
    EXPECT_TRUE(again.hintToggle->isOn());
    EXPECT_TRUE(again.tableHints->enabled());
    EXPECT_NEAR(again.tablePace->delayScale(), 1.0f / 3, 1e-6);
    EXPECT_EQ(next.FindObjectsOfType<Card>(true).back()->currentCardSet, 1);
    settings.DeleteKey("Hints");
    settings.DeleteKey("FastPace");
    settings.DeleteKey("FourColourDeck");
}

// Stored before the scene is built: the last launch switched the effects off.
struct EffectsSwitchedOffLastTime {
    // Music is deleted so that it takes its default, on; only the effects are stored as off.
    EffectsSwitchedOffLastTime() {
        engine::Settings::Instance().DeleteKey("Music");
        engine::Settings::Instance().SetInt("Sound", 0);
    }
    // Runs after the scene's fixture is gone and takes the stored choice with it.
    ~EffectsSwitchedOffLastTime() { engine::Settings::Instance().DeleteKey("Sound"); }
};
// The order of the bases matters: the first is constructed first, so the setting is stored before
// MainSceneTest builds its scene, and it is destroyed last. Swapped, the scene would be built
// without the stored choice.
class NextLaunchTest : public EffectsSwitchedOffLastTime, public MainSceneTest {};

TEST_F(NextLaunchTest, StartsWithTheSoundChoiceOfTheLastLaunch) {
    EXPECT_TRUE(main.soundManager->isMuted);
    EXPECT_FALSE(main.soundToggle->isOn());
    EXPECT_FALSE(main.tableSoundToggle->isOn());
    EXPECT_TRUE(main.musicToggle->isOn());
}

// A whole round through the scene: the round end screen comes up over the table when the
// round is over, and its lobby button brings back the lobby with the coins settled.
TEST_F(MainSceneTest, AFinishedRoundShowsTheRoundEndAndItsLobbyButtonReturnsSettled) {
    EnterLobby();
    Tap(*main.playButton);
    MeldProbe probe;
    SmartTouchHuman human(main.table, touch, probe);
    RoundEndScreen* roundEnd = main.roundEnd.screen;
    // Steps frame by frame, letting the simulated player act before each, until the condition
    // holds or the simulated time is used up. The condition is asked once more at the end, so the
    // caller can tell success from a time-out.
    const auto playUntil = [&](const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame) && !done(); ++frame) {
            human.BeforeFrame();
            Step();
        }
        return done();
    };
    ASSERT_TRUE(playUntil([&] { return On(*roundEnd); }, 900)) << "no round end in 15 minutes";
    EXPECT_TRUE(On(*main.gameArea)) << "the round end lies over the table";
    GameObject& lobbyButton = *roundEnd->returnBackButton;
    // The button may appear later than the screen, so frames go on until it can be tapped, for at
    // most 60 simulated seconds.
    ASSERT_TRUE(playUntil([&] { return lobbyButton.activeInHierarchy(); }, 60));

    const RoundResult& result = roundEnd->lastResult();
    ASSERT_TRUE(result.matchOver);
    // The guest's 200 coins change by the difference of the scores: 30 against 10 would leave 220,
    // 10 against 30 only 180.
    const int32_t expected = 200 + result.humanScore - result.opponentScore;
    Tap(lobbyButton);
    EXPECT_TRUE(On(*main.lobby));
    EXPECT_FALSE(On(*roundEnd));
    EXPECT_FALSE(On(*main.gameArea));
    EXPECT_EQ(main.wallet->coins(), expected);
    Step();
    EXPECT_EQ(main.balanceText->text, std::to_string(expected));
    Tap(*main.statsButton);
    EXPECT_EQ(main.playerManager->totalGamesPlayedText->text, "1");
}

// --- Layout ---------------------------------------------------------------------------------

struct Box {
    // Edges in world units, y pointing up, so bottom is the smaller number.
    float left, bottom, right, top;
};

Box WorldBox(const engine::RectTransform& rect) {
    engine::Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Starts as a point at the first corner and grows over the others, so the result does not
    // depend on the corners' order.
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vector3& c : corners) {
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.bottom = std::min(box.bottom, c.y);
        box.top = std::max(box.top, c.y);
    }
    return box;
}

bool Overlap(const Box& a, const Box& b) {
    // Strict comparisons: boxes that only share an edge do not overlap, such as 0 to 10 and 10 to
    // 20.
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The screens of the scene's own making, each as a player sees it: the overlays that open
// over a screen (its alert, the avatar chooser) are looked at on their own.
class ScreenLayoutTest : public MainSceneTest {
protected:
    // The two overlays are listed as screens of their own, since they are left out of the screens
    // they open over.
    std::vector<GameObject*> Screens() const {
        return {&main.startScreen->gameObject(),
                &main.lobby->gameObject(),
                main.alertBox,
                main.profileScreen,
                main.profile->avatarSelectionPanel,
                main.statsScreen,
                main.tutorial->Tutorial_Panel,
                &main.hint->gameObject(),
                main.gatePanels[0],
                main.gatePanels[1],
                main.gatePanels[2],
                &main.roundEnd.screen->gameObject()};
    }
    bool IsOverlay(const GameObject& object) const {
        return &object == main.alertBox || &object == main.profile->avatarSelectionPanel;
    }
    // Prepares a screen for measuring. The parents are switched on too, for a child of an inactive
    // parent does not count as active; then everything below follows. Nothing is put back here: a
    // caller that goes on to another screen switches this one off itself.
    void ShowAll(GameObject& screen) const {
        for (engine::Transform* up = &screen.transform(); up; up = up->parent())
            up->gameObject().SetActive(true);
        ShowChildren(screen);
    }
    void ShowChildren(GameObject& object) const {
        for (engine::Transform* child : object.transform().children()) {
            // Skips the overlay with all below it. An overlay given to ShowAll itself is still
            // shown, as only children are tested here.
            if (IsOverlay(child->gameObject())) continue;
            child->gameObject().SetActive(true);
            ShowChildren(child->gameObject());
        }
    }
    // The screen's own part: without the overlays that open over it.
    template <typename T>
    std::vector<T*> Parts(const GameObject& screen) const {
        std::vector<T*> parts;
        // Walks from the part up to the screen, which is not tested itself: when the screen is an
        // overlay its own parts are kept, while parts of an overlay lower down are dropped.
        for (T* part : screen.GetComponentsInChildren<T>()) {
            bool inOverlay = false;
            for (const engine::Transform* up = &part->gameObject().transform();
                 up && up != &screen.transform(); up = up->parent())
                inOverlay = inOverlay || IsOverlay(up->gameObject());
            if (!inOverlay) parts.push_back(part);
        }
        return parts;
    }
};

TEST_F(ScreenLayoutTest, EveryTextAndControlLiesOnTheCanvas) {
    for (GameObject* screen : Screens()) {
        ShowAll(*screen);
        for (const engine::Graphic* graphic : Parts<engine::Graphic>(*screen)) {
            const bool control =
                graphic->gameObject().GetComponent<engine::Selectable>() != nullptr;
            // Plain pictures may reach past the canvas; only texts and what can be operated must
            // lie on it.
            if (!control && !dynamic_cast<const engine::Text*>(graphic)) continue;
            const Box box = WorldBox(*graphic->rectTransform());
            // The canvas is 1920 by 1080 with its origin at the lower left; lying on the edge is
            // allowed.
            EXPECT_TRUE(box.left >= 0 && box.bottom >= 0 && box.right <= 1920 && box.top <= 1080)
                << screen->name() << "/" << graphic->gameObject().name() << " at " << box.left
                << "," << box.bottom << " .. " << box.right << "," << box.top;
        }
        screen->SetActive(false);
    }
}

// The notes over the lobby (a payment's, the hint line of a withdrawal) leave the top bar, and
// so the wallet's balance, uncovered: the player reads both at once.
TEST_F(ScreenLayoutTest, TheLobbyNotesLeaveTheWalletReadable) {
    ShowAll(main.lobby->gameObject());
    // The bar is found from the text inside it, two levels up; moving the text to another depth
    // would measure a different object.
    const engine::Transform* bar = main.balanceText->gameObject().transform().parent()->parent();
    const Box top = WorldBox(*bar->gameObject().GetComponent<engine::RectTransform>());
    const Box balance = WorldBox(*main.balanceText->rectTransform());
    for (GameObject* note : {main.paymentNote, &main.hint->gameObject()}) {
        note->SetActive(true);
        const Box box = WorldBox(*note->GetComponent<engine::RectTransform>());
        // An overlap would hide the balance itself; the stricter rule after it keeps the note's
        // top at or below the bar's lower edge.
        EXPECT_FALSE(Overlap(box, balance)) << note->name();
        EXPECT_LE(box.top, top.bottom) << note->name() << " reaches into the top bar";
    }
}

TEST_F(ScreenLayoutTest, NoTwoControlsOfAScreenOverlap) {
    for (GameObject* screen : Screens()) {
        ShowAll(*screen);
        std::vector<const engine::Selectable*> controls;
        for (const engine::Selectable* control : Parts<engine::Selectable>(*screen))
            // An input field lies over the text it edits, on purpose.
            if (!dynamic_cast<const engine::InputField*>(control)) controls.push_back(control);
        // j starts after i, so each pair is compared once and no control with itself: 4 controls
        // make 6 pairs.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const auto* a = controls[i]->gameObject().GetComponent<engine::RectTransform>();
                const auto* b = controls[j]->gameObject().GetComponent<engine::RectTransform>();
                EXPECT_FALSE(Overlap(WorldBox(*a), WorldBox(*b)))
                    << screen->name() << ": " << controls[i]->gameObject().name() << " and "
                    << controls[j]->gameObject().name();
            }
        screen->SetActive(false);
    }
}

// A 960 x 540 window shows the canvas at half its size: a text of less than this many design
// units is hard to read there.
constexpr float kReadableAtHalfSize = 18;

// How a label shows `content`: fitted with the estimate of the window's font.
engine::FittedText Shown(const engine::Text& label, const std::string& content) {
    // Works on a copy, so the scene's label keeps its text. The size comes from the original's
    // box, and the text is turned into its displayed form before fitting, because capitals change
    // the width.
    engine::Text copy = label;
    copy.text = content;
    const std::string shown = engine::ShownText(copy);
    return engine::FitText(engine::FitRequestOf(copy, shown, label.rectTransform()->size(), 1),
                           engine::EstimatedTextMeasure{});
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The space added at the end closes the last word. Separators in a row give no empty words,
    // and an empty text gives an empty list.
    for (char c : text + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

TEST_F(ScreenLayoutTest, EveryTextIsReadableOnA960By540Window) {
    for (GameObject* screen : Screens()) {
        ShowAll(*screen);
        // Checks the size set on the label, not a fitted one; 18 units become 9 pixels at half
        // size.
        for (const engine::Text* text : Parts<engine::Text>(*screen))
            EXPECT_GE(static_cast<float>(text->fontSize), kReadableAtHalfSize)
                << screen->name() << "/" << text->gameObject().name();
        screen->SetActive(false);
    }
    for (const engine::Text* text : main.table.gameArea->GetComponentsInChildren<engine::Text>(true))
        EXPECT_GE(static_cast<float>(text->fontSize), kReadableAtHalfSize)
            << "table/" << text->gameObject().name();
}

// Names as long as a player may type them and as the opponents are called: each name label
// shows them whole words only, inside its box, readable at half size, or cut with "…".
TEST_F(ScreenLayoutTest, LongNamesShrinkOrEndWithAnEllipsisButNeverBreakInAWord) {
    // A long name with spaces and a hyphen, one of 38 letters with nowhere to break, two single
    // words in capitals and a short name.
    const std::vector<std::string> names = {"Maximilian Alexander Fitzgerald-Hartley",
                                            "MaximilianAlexanderFitzgeraldHartleyXY", "SEVENSISTERS",
                                            "HEARTBREAKER", "Ann"};
    const std::vector<const engine::Text*> labels = {main.lobbyName, main.table.playerUI->playerName,
                                                     main.table.enemyUI->playerName,
                                                     main.table.banner->captionText};
    const engine::EstimatedTextMeasure measure;
    for (const engine::Text* label : labels) {
        for (const std::string& name : names) {
            const engine::FittedText fitted = Shown(*label, name);
            const std::string where = label->gameObject().name() + " with " + name;
            EXPECT_GE(fitted.fontSize, kReadableAtHalfSize) << where;
            EXPECT_EQ(fitted.text.find('\n'), std::string::npos) << where << ": one line";
            // Measured with the same estimate that did the fitting, so the result does not depend
            // on the fonts of the machine.
            EXPECT_LE(measure.Width(fitted.text, fitted.fontSize, label->bold),
                      label->rectTransform()->size().x)
                << where;
            // A shortened name has lost letters, so its words cannot match; size, single line and
            // width have been checked by then.
            if (fitted.shortened) continue;
            engine::Text shownName = *label;
            shownName.text = name;
            // A name broken inside a word would give more words than the original: HEART and
            // BREAKER in place of one.
            EXPECT_EQ(Words(fitted.text), Words(engine::ShownText(shownName))) << where;
        }
    }
}

TEST_F(ScreenLayoutTest, TheResultPanelLiesBetweenTheRowsWithItsLinesAndButtonsApart) {
    GameObject& screen = main.roundEnd.screen->gameObject();
    ShowAll(screen);
    const RoundResultPanel& result = *main.roundEnd.resultPanel;
    const Box panel = WorldBox(*result.panel->GetComponent<engine::RectTransform>());
    // The cards of both sides' rows, at their size on the screen.
    for (const PlayerCardsArea& side : main.roundEnd.screen->playerCardsAreas) {
        const float rowY = side.meldArea->transform().position().y;
        // Half the height of a card at its scale: 271.25 * 0.6 / 2 = 81.375. A row at y 800 thus
        // takes 718.625 to 881.375.
        const float half = 271.25f * 0.6f / 2;
        // Each row must lie wholly below the panel or wholly above it.
        EXPECT_TRUE(rowY + half <= panel.bottom || rowY - half >= panel.top)
            << "a row at " << rowY << " under the panel " << panel.bottom << ".." << panel.top;
    }
    std::vector<const engine::RectTransform*> parts;
    for (const engine::Text* line : {result.headline, result.howText, result.deadwoodText,
                                     result.pointsText, result.coinsText, result.balanceText})
        parts.push_back(line->rectTransform());
    for (const engine::Button* button : {main.roundEnd.returnBackButton, main.roundEnd.playNextGame})
        parts.push_back(button->gameObject().GetComponent<engine::RectTransform>());
    for (size_t i = 0; i < parts.size(); ++i) {
        const Box box = WorldBox(*parts[i]);
        EXPECT_TRUE(box.left >= panel.left && box.right <= panel.right && box.bottom >= panel.bottom &&
                    box.top <= panel.top)
            << parts[i]->gameObject().name() << " leaves the panel";
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(box, WorldBox(*parts[j])))
                << parts[i]->gameObject().name() << " and " << parts[j]->gameObject().name();
    }
    screen.SetActive(false);
}

TEST_F(ScreenLayoutTest, ThePictureChooserLeavesSaveAndCloseFree) {
    const Box chooser =
        WorldBox(*main.profile->avatarSelectionPanel->GetComponent<engine::RectTransform>());
    for (const engine::Button* button : {main.saveProfileButton, main.profileCloseButton})
        EXPECT_FALSE(
            Overlap(chooser, WorldBox(*button->gameObject().GetComponent<engine::RectTransform>())))
            << button->gameObject().name();
}

TEST_F(MainSceneTest, EveryControlOfTheSceneClicks) {
    int controls = 0;
    // Hidden controls are included, so the screens need not be opened.
    for (const engine::Selectable* control :
         main.uiManager->gameObject().GetComponentsInChildren<engine::Selectable>(true)) {
        ++controls;
        EXPECT_NE(control->gameObject().GetComponent<ClickableBehaviour>(), nullptr)
            << control->gameObject().name();
    }
    // With no control found the loop would pass without a check; the count rules that out.
    EXPECT_GT(controls, 30);
}

}  // namespace
