/*
 * Drives a coin wallet, a hint message and a terms gate with coin charges through a small account
 * scene, stepping frames by hand. A flagged write changes the wallet's text at once, and the next
 * frame copies it to the balance display and starts a blink, so tests on the display step a frame
 * first. The manager tests share a fixture that clears the stored acceptance before creating the
 * manager, because that key decides at creation whether the gate opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/CoinText.h"
#include "account/Game_Manager.h"
#include "account/HintMsg.h"
#include "account/TestCoinButton.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "rules/Enumerations.h"
#include "tests/account/AccountScene.h"
#include "tests/support/LogLines.h"

// The first write stores 120 and the second adds 5 to that text, not to the display. Both raise
// the same flag, so one refresh and one pulse follow.
TEST(StatsGold, WritesInOneFrameGiveOneRefreshAndOnePulse) {
    AccountScene s;
    s.Frames(1);
    s.gold->setAmount("120");
    s.gold->addAmount("5");
    EXPECT_EQ(s.balanceText->text, "");  // the display waits for the wallet's next frame
    s.Frames(1);
    EXPECT_EQ(s.balanceText->text, "125");
    EXPECT_FALSE(s.gold->ifUPdateAmountTxt);
    EXPECT_EQ(s.gold->pulsesPlayed(), 1);
    s.Frames(5);
    EXPECT_EQ(s.gold->pulsesPlayed(), 1);
    // Writers that do not raise the flag leave the display alone.
    s.gold->SetAmountTxt("7");
    // This replaces the 7 just written, so the stored text ends at 8 while the display keeps 125.
    s.gold->SetAmountTxtInt(8);
    s.Frames(1);
    EXPECT_EQ(s.balanceText->text, "125");
    EXPECT_EQ(s.gold->AmountTxt(), "8");
}

TEST(StatsGold, ThePulseBlinksTheBalanceFourTimesAndEndsVisible) {
    AccountScene s;
    s.gold->setAmount("300");
    s.Frames(1);
    EXPECT_LT(s.balanceText->GetAlpha(), 0.1f);
    s.Frames(static_cast<int>(0.5f / AccountScene::kFrame));  // half a blink: faded in
    EXPECT_GT(s.balanceText->GetAlpha(), 0.9f);
    s.Frames(static_cast<int>(0.5f / AccountScene::kFrame));  // a whole blink: faded out
    EXPECT_LT(s.balanceText->GetAlpha(), 0.1f);
    // One blink takes a second, so four end after 4 s. The waits add up to 0.5 + 0.5 + 3.2 = 4.2
    // s, which leaves room for the frames lost when the casts round down.
    s.Frames(static_cast<int>(3.2f / AccountScene::kFrame));
    EXPECT_EQ(s.balanceText->GetAlpha(), 1.0f);
    // A result of 0 means no tween was left on the text to stop.
    EXPECT_EQ(engine::Tweens::Kill(*s.balanceText), 0);
}

TEST(StatsGold, AmountsAddAsFloatTextOnTheScenesWallet) {
    AccountScene s;
    StatsGold* other = s.scene.CreateGameObject("Other")->AddComponent<StatsGold>();
    s.scene.Register(*s.gold);  // the scene's wallet stays the first one
    struct Case {
        const char* balance;
        const char* amount;
        const char* after;
        bool added;
    };
    // Refused rows must keep the balance text exactly as it was, even when the balance itself is
    // what fails to parse, as in 12.5.1. 3e38 + 3e38 is refused because 6e38 is beyond the largest
    // float, about 3.4e38. Accepted rows allow outer spaces and a plus sign, and 200 + 100.50 is
    // stored as 300.5.
    const Case cases[] = {
        {"30", "-50", "-20", true},      {"200", "100.50", "300.5", true},
        {"250", "0.5", "250.5", true},   {" 12 ", "+3", "15", true},
        {"200", "abc", "200", false},    {"200", "1,5", "200", false},
        {"200", "inf", "200", false},    {"12.5.1", "1", "12.5.1", false},
        {"3e38", "3e38", "3e38", false}, {"200\n[error] forged", "1", "200\n[error] forged", false},
        {"200", "1\x1b[2J", "200", false},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        s.gold->amountTxt = c.balance;
        // Lowered for each row, so a raised flag afterwards comes from this row's add.
        s.gold->ifUPdateAmountTxt = false;
        // Called on another wallet: the scene's wallet is the one that changes.
        EXPECT_EQ(other->addAmount(c.amount), c.added) << c.balance << " + " << c.amount;
        EXPECT_EQ(s.gold->amountTxt, c.after) << c.balance << " + " << c.amount;
        EXPECT_EQ(s.gold->ifUPdateAmountTxt, c.added);
    }
    EXPECT_EQ(other->amountTxt, "0");
    EXPECT_EQ(FirstForgeableLine(log), "");
}

// The whole text must be an integer that fits 32 bits. 2147483648 is one above the maximum and
// gives nothing, while -2147483648 is exactly the minimum and is accepted.
TEST(StatsGold, TheIntegerViewReadsWholeCoinsOnly) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"250", 250}, {"-20", -20},  {" 7 ", 7},         {"+4", 4},   {"250.5", {}},
        {"", {}},     {"12abc", {}}, {"2147483648", {}}, {"1e3", {}}, {"-2147483648", INT32_MIN},
    };
    for (auto [text, value] : cases) EXPECT_EQ(CoinText::ParseInt(text), value) << text;
    AccountScene s;
    // Adding works on floats, so a wallet can hold a fraction; the integer view then returns
    // nothing instead of rounding.
    s.gold->amountTxt = "300.5";
    EXPECT_FALSE(s.gold->AmountTxtInt().has_value());
}

TEST(StatsGold, TestCoinButtonAddsToTheWallet) {
    AccountScene s;
    s.gold->amountTxt = "10";
    TestCoinButton* button = s.scene.CreateGameObject("TestCoin")->AddComponent<TestCoinButton>();
    EXPECT_TRUE(button->addCoin("1000"));
    EXPECT_EQ(s.gold->amountTxt, "1010");
    EXPECT_FALSE(button->addCoin("lots"));
    EXPECT_EQ(s.gold->amountTxt, "1010");
}

TEST(HintMsg, ShowsItsTextAndBecomesVisible) {
    engine::Scene scene;
    engine::GameObject* hint = scene.CreateGameObject("Hint");
    // The hint starts inactive, yet Instance() has to find it, and showing a text has to switch
    // its object on.
    hint->SetActive(false);
    auto* text = scene.CreateGameObject("Text", &hint->transform())->AddComponent<engine::Text>();
    hint->AddComponent<HintMsg>()->alterText = text;
    HintMsg::Instance()->showHintText("Enter the amount");
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_EQ(text->text, "Enter the amount");
}

class GameManagerWallet : public ::testing::Test {
protected:
    AccountScene s;
    Game_Manager* manager = nullptr;
    // GameManager runs the match phases; Game_Manager handles the terms gate and the charge for a
    // stopped game.
    GameManager* match = nullptr;

    void SetUp() override {
        // Settings are shared by the whole process, so an acceptance stored by an earlier test
        // would keep the gate closed here.
        engine::Settings::Instance().DeleteKey(Game_Manager::kAcceptKey);
        match = s.scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        manager = MakeGameManager();
        s.Frames(1);
    }

    // Each panel adds one entry to the texts, toggles and buttons, so an index means the same
    // panel in all three lists. Calling this again once the key is stored plays the part of a new
    // launch.
    Game_Manager* MakeGameManager() {
        auto* object = s.scene.CreateGameObject("Game_Manager");
        object->SetActive(false);  // the scene sets the fields before the creation step
        auto* m = object->AddComponent<Game_Manager>();
        m->Round_Screen = s.scene.CreateGameObject("Round_Screen");
        m->Terms_Panel = s.scene.CreateGameObject("Terms");
        m->Privacy_Panel = s.scene.CreateGameObject("Privacy");
        m->Disclaimer_Panel = s.scene.CreateGameObject("Disclaimer");
        for (engine::GameObject* panel : {m->Terms_Panel, m->Privacy_Panel, m->Disclaimer_Panel}) {
            panel->SetActive(false);
            m->Terms_Text.push_back(s.Text("Label", &panel->transform()));
            m->Terms_Text.back()->text = "Accept";
            m->Terms_Toggles.push_back(s.scene.CreateGameObject("Toggle", &panel->transform()));
            m->Terms_Buttons.push_back(s.scene.CreateGameObject("Button", &panel->transform())
                                           ->AddComponent<engine::Button>());
            m->Terms_Buttons.back()->interactable = false;
        }
        object->SetActive(true);
        return m;
    }

    void StartGame() { match->SetGamePhase(GamePhase::TakeCard); }
};

TEST_F(GameManagerWallet, TheGateShowsUntilAcceptedAndIsRememberedAcrossLaunches) {
    EXPECT_FALSE(manager->Round_Screen->activeSelf());
    EXPECT_TRUE(manager->Terms_Panel->activeSelf());
    EXPECT_TRUE(manager->Disclaimer_Panel->activeSelf());

    manager->Terms_And_Condition_Save();
    EXPECT_TRUE(manager->Privacy_Panel->activeSelf());  // the panels stay until closed
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(manager->Terms_Toggles[i]->activeSelf());
        EXPECT_EQ(manager->Terms_Text[i]->text, "Close");
        // The buttons are still off after accepting; the launch that finds the stored acceptance
        // switches them on, as checked further down.
        EXPECT_FALSE(manager->Terms_Buttons[i]->interactable);
    }
    // Stored on disk, not only in memory.
    engine::Settings fromDisk(engine::Settings::Instance().file());
    EXPECT_EQ(fromDisk.GetInt(Game_Manager::kAcceptKey), 1);

    // Capturing starts here so that the message comes from the second manager, not from the one
    // made in SetUp.
    engine::LogCapture log;
    Game_Manager* nextLaunch = MakeGameManager();
    EXPECT_TRUE(log.Contains("Loading Default"));
    EXPECT_FALSE(nextLaunch->Terms_Panel->activeSelf());
    EXPECT_FALSE(nextLaunch->Privacy_Panel->activeSelf());
    EXPECT_FALSE(nextLaunch->Disclaimer_Panel->activeSelf());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(nextLaunch->Terms_Text[i]->text, "Close");
        EXPECT_FALSE(nextLaunch->Terms_Toggles[i]->activeSelf());
        EXPECT_TRUE(nextLaunch->Terms_Buttons[i]->interactable);
    }
}

TEST_F(GameManagerWallet, ShorterParallelArraysAreSkippedNotOverrun) {
    engine::Settings::Instance().SetInt(Game_Manager::kAcceptKey, 1);
    // Three texts stay against one toggle and no buttons. The third label must still change, so a
    // short list may not end the work on the others.
    manager->Terms_Toggles.resize(1);
    manager->Terms_Buttons.clear();
    manager->Terms_And_Condition_Callback();
    EXPECT_EQ(manager->Terms_Text[2]->text, "Close");
}

TEST_F(GameManagerWallet, DefaultCoinShowsTwoHundredAtOnceWithoutAPulse) {
    // The default goes straight to both wallet and display without raising the flag, hence no
    // pulse two frames later, and nothing is written to the cloud.
    manager->DefaultCoin();
    EXPECT_EQ(s.gold->amountTxt, "200");
    EXPECT_EQ(s.balanceText->text, "200");
    s.Frames(2);
    EXPECT_EQ(s.gold->pulsesPlayed(), 0);
    EXPECT_EQ(s.memory().writesStored(), 0);
}

TEST_F(GameManagerWallet, StopGameChargesASignedInPlayerThroughTheRecord) {
    // The record has to exist before signing in and loading, or there is no balance of 300 to
    // charge. Stopping costs 50, so the record and display end at 250.
    s.memory().Store("Rummy_Data/u1", R"({"Player_Coins":"300"})");
    s.SignIn("u1");
    s.Load();
    StartGame();
    manager->StopGame();
    s.Frames(3);
    EXPECT_EQ(s.balanceText->text, "250");
    EXPECT_EQ(s.gold->amountTxt, "300");  // the next match result starts from 300
    EXPECT_NE(s.memory().Stored("Rummy_Data/u1")->find(R"("Player_Coins":"250")"),
              std::string::npos);
    EXPECT_TRUE(match->IsGameEnded());
    EXPECT_EQ(s.players->totalGamesPlayedText->text, "1");
}

TEST_F(GameManagerWallet, StopGameChargesAGuestsWallet) {
    s.players->EnableGuestBool();
    // A guest pays from the wallet itself, which may go below zero: 30 - 50 = -20. No frame is
    // stepped, so the flag is still up.
    s.gold->amountTxt = "30";
    StartGame();
    manager->StopGame();
    EXPECT_EQ(s.gold->amountTxt, "-20");
    EXPECT_TRUE(s.gold->ifUPdateAmountTxt);
    EXPECT_TRUE(match->IsGameEnded());
}

TEST_F(GameManagerWallet, StopGameIsRefusedWithoutAGameOrAWholeBalance) {
    s.cloud->Current_Coin = "300";
    engine::LogCapture log;
    manager->StopGame();  // no game running
    EXPECT_EQ(s.cloud->Current_Coin, "300");
    EXPECT_TRUE(log.Contains("no game is running"));

    // With a game running, the balance is the remaining obstacle: a fraction or extra text refuses
    // the charge and leaves the match going.
    StartGame();
    s.cloud->Current_Coin = "300.5";
    manager->StopGame();
    EXPECT_EQ(s.cloud->Current_Coin, "300.5");
    EXPECT_FALSE(match->IsGameEnded());
    EXPECT_TRUE(log.Contains("not a whole number"));

    s.cloud->Current_Coin = "300\n[error] forged";
    manager->StopGame();
    EXPECT_FALSE(match->IsGameEnded());
    EXPECT_EQ(FirstForgeableLine(log), "");
}
