#include <gtest/gtest.h>

#include <string>

#include "account/CoinText.h"
#include "account/CoinAccount.h"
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

TEST(StatsGold, ChangesInOneFrameGiveOneRefreshAndOnePulse) {
    AccountScene s;
    s.Frames(1);
    s.gold->SetCoins(120);
    EXPECT_TRUE(s.gold->AddCoins(5));
    EXPECT_EQ(s.balanceText->text, "");  // the display waits for the wallet's next frame
    s.Frames(1);
    EXPECT_EQ(s.balanceText->text, "125");
    EXPECT_FALSE(s.gold->ifUPdateAmountTxt);
    EXPECT_EQ(s.gold->pulsesPlayed(), 1);
    s.Frames(5);
    EXPECT_EQ(s.gold->pulsesPlayed(), 1);
    // A quiet change shows at once, without a pulse.
    s.gold->SetCoinsQuietly(8);
    EXPECT_EQ(s.balanceText->text, "8");
    s.Frames(1);
    EXPECT_EQ(s.gold->pulsesPlayed(), 1);
}

TEST(StatsGold, ThePulseBlinksTheBalanceFourTimesAndEndsVisible) {
    AccountScene s;
    s.gold->SetCoins(300);
    s.Frames(1);
    EXPECT_LT(s.balanceText->GetAlpha(), 0.1f);
    s.Frames(static_cast<int>(0.5f / AccountScene::kFrame));  // half a blink: faded in
    EXPECT_GT(s.balanceText->GetAlpha(), 0.9f);
    s.Frames(static_cast<int>(0.5f / AccountScene::kFrame));  // a whole blink: faded out
    EXPECT_LT(s.balanceText->GetAlpha(), 0.1f);
    s.Frames(static_cast<int>(3.2f / AccountScene::kFrame));
    EXPECT_EQ(s.balanceText->GetAlpha(), 1.0f);
    EXPECT_EQ(engine::Tweens::Kill(*s.balanceText), 0);
}

// Whole coins add exactly where 32-bit floats did not (123,456,789 on 200; 1 on 16,777,216),
// and a sum out of range is refused with the balance as it was.
TEST(StatsGold, CoinsAddAsWholeNumbers) {
    AccountScene s;
    s.gold->SetCoins(200);
    EXPECT_TRUE(s.gold->AddCoins(123456789));
    EXPECT_EQ(s.gold->coins(), 123456989);
    s.gold->SetCoins(16777216);
    EXPECT_TRUE(s.gold->AddCoins(1));
    EXPECT_EQ(s.gold->AmountTxt(), "16777217");
    s.gold->SetCoins(INT64_MAX);
    engine::LogCapture log;
    EXPECT_FALSE(s.gold->AddCoins(1));
    EXPECT_EQ(s.gold->coins(), INT64_MAX);
    EXPECT_TRUE(log.Contains("out of range"));
}

TEST(CoinText, AStoredBalanceIsAWholeNumberInRangeOrNothing) {
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"250", 250},      {"-20", -20},           {" 7 ", 7},       {"+4", 4},
        {"250.5", {}},     {"210.5", {}},          {"", {}},         {"12abc", {}},
        {"abc", {}},       {"NaN", {}},            {"1e308", {}},    {"1e3", {}},
        {"3000000000", {}}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"+-4", {}},
    };
    for (auto [text, value] : cases) EXPECT_EQ(CoinText::ParseWhole(text), value) << text;
}

TEST(StatsGold, TestCoinButtonAddsToTheWallet) {
    AccountScene s;
    s.gold->SetCoins(10);
    TestCoinButton* button = s.scene.CreateGameObject("TestCoin")->AddComponent<TestCoinButton>();
    EXPECT_TRUE(button->addCoin(1000));
    EXPECT_EQ(s.gold->coins(), 1010);
}

TEST(HintMsg, ShowsItsTextAndBecomesVisible) {
    engine::Scene scene;
    engine::GameObject* hint = scene.CreateGameObject("Hint");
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
    GameManager* match = nullptr;

    void SetUp() override {
        engine::Settings::Instance().DeleteKey(Game_Manager::kAcceptKey);
        match = s.scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        manager = MakeGameManager();
        s.Frames(1);
    }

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
        EXPECT_FALSE(manager->Terms_Buttons[i]->interactable);
    }
    // Stored on disk, not only in memory.
    engine::Settings fromDisk(engine::Settings::Instance().file());
    EXPECT_EQ(fromDisk.GetInt(Game_Manager::kAcceptKey), 1);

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
    manager->Terms_Toggles.resize(1);
    manager->Terms_Buttons.clear();
    manager->Terms_And_Condition_Callback();
    EXPECT_EQ(manager->Terms_Text[2]->text, "Close");
}

TEST_F(GameManagerWallet, FreeCoinsComeOnlyBelowOneHundred) {
    s.players->EnableGuestBool();
    std::vector<CoinAccount::Outcome> outcomes;
    const auto note = [&outcomes](const CoinAccount::Answer& a) { outcomes.push_back(a.outcome); };
    s.gold->SetCoins(100);
    manager->DefaultCoin(note);
    EXPECT_EQ(s.gold->coins(), 100);
    s.gold->SetCoins(99);
    manager->DefaultCoin(note);
    EXPECT_EQ(s.gold->coins(), 200);
    EXPECT_EQ(outcomes, (std::vector{CoinAccount::Outcome::Refused, CoinAccount::Outcome::Done}));
    EXPECT_EQ(s.memory().writesStored(), 0);
}

TEST_F(GameManagerWallet, StopGameChargesASignedInPlayerThroughTheLedger) {
    s.memory().Store("Rummy_Data/u1", R"({"Player_Coins":"300"})");
    s.SignIn("u1");
    s.Load();
    s.Frames(3);
    ASSERT_TRUE(s.coins->balanceLoaded());
    EXPECT_EQ(s.balanceText->text, "200");  // the ledger's opening, not the record's text
    StartGame();
    manager->StopGame();
    EXPECT_TRUE(match->IsGameEnded());
    s.Frames(3);
    EXPECT_EQ(s.gold->coins(), 150);
    ASSERT_EQ(s.ledger->entries().size(), 2u);
    EXPECT_EQ(s.ledger->entries()[1].kind, LedgerEntry::kStopPenalty);
    EXPECT_EQ(s.ledger->entries()[1].amount, -50);
    // The record follows the ledger with the next save.
    s.cloud->Save_Data();
    s.Frames(3);
    EXPECT_NE(s.memory().Stored("Rummy_Data/u1")->find(R"("Player_Coins":"150")"),
              std::string::npos);
}

TEST_F(GameManagerWallet, StopGameChargesAGuestsWallet) {
    s.players->EnableGuestBool();
    s.gold->SetCoins(30);
    StartGame();
    manager->StopGame();
    EXPECT_EQ(s.gold->coins(), -20);
    EXPECT_TRUE(s.gold->ifUPdateAmountTxt);
    EXPECT_TRUE(match->IsGameEnded());
    EXPECT_TRUE(s.ledger->entries().empty());
}

TEST_F(GameManagerWallet, StopGameWithoutAGameTakesNothing) {
    s.gold->SetCoins(300);
    engine::LogCapture log;
    manager->StopGame();
    EXPECT_EQ(s.gold->coins(), 300);
    EXPECT_TRUE(log.Contains("no game is running"));
}
