/*
 * Checks the coin balance from its text form to the rules that change it, along with the hint and
 * the terms panels. AccountScene supplies the wallet, ledger, cloud record and in-memory store
 * that the tests share. A guest's coins change directly in the wallet, while a signed-in player's
 * go through the ledger and reach the wallet some frames later. The wallet's display also waits
 * for a frame, so many checks depend on whether Frames was called before them.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/CoinText.h"
#include "account/CoinAccount.h"
#include "account/TermsGate.h"
#include "account/WalletRules.h"
#include "account/HintMsg.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "rules/Enumerations.h"
#include "tests/account/AccountScene.h"
#include "tests/support/LogLines.h"

// Setting 120 and adding 5 both fall before the next frame, which shows 125, clears the refresh
// flag and plays a single pulse for the two changes.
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

// A blink lasts one second: alpha is near 0 at its start, near 1 after half a second and near 0
// again at its end.
TEST(StatsGold, ThePulseBlinksTheBalanceFourTimesAndEndsVisible) {
    AccountScene s;
    s.gold->SetCoins(300);
    s.Frames(1);
    EXPECT_LT(s.balanceText->GetAlpha(), 0.1f);
    // The cast drops a part frame, so the step may fall just short of half a second; hence limits
    // of 0.1 and 0.9 instead of exact values.
    s.Frames(static_cast<int>(0.5f / AccountScene::kFrame));  // half a blink: faded in
    EXPECT_GT(s.balanceText->GetAlpha(), 0.9f);
    s.Frames(static_cast<int>(0.5f / AccountScene::kFrame));  // a whole blink: faded out
    EXPECT_LT(s.balanceText->GetAlpha(), 0.1f);
    // With the second already stepped this makes about 4.2 seconds, just past four blinks. Alpha
    // must then be exactly 1, and Kill returning 0 shows that no tween is left on the text.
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
    // 16,777,216 is 2 to the 24th; from there a 32-bit float can no longer hold every whole
    // number, and adding 1 would round back to the same value.
    s.gold->SetCoins(16777216);
    EXPECT_TRUE(s.gold->AddCoins(1));
    EXPECT_EQ(s.gold->AmountTxt(), "16777217");
    s.gold->SetCoins(INT64_MAX);
    engine::LogCapture log;
    EXPECT_FALSE(s.gold->AddCoins(1));
    EXPECT_EQ(s.gold->coins(), INT64_MAX);
    EXPECT_TRUE(log.Contains("out of range"));
}

// Empty braces mean no value, which differs from a balance of 0. Outer spaces and one sign are
// accepted; fractions and exponents are refused, even "1e3", which is whole. The result type has
// 64 bits but the range is that of 32, so 2147483647 passes and 3000000000 does not.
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

TEST(HintMsg, ShowsItsTextAndBecomesVisible) {
    engine::Scene scene;
    engine::GameObject* hint = scene.CreateGameObject("Hint");
    // Hidden first, so that only showHintText can have made it visible.
    hint->SetActive(false);
    auto* text = scene.CreateGameObject("Text", &hint->transform())->AddComponent<engine::Text>();
    auto* msg = hint->AddComponent<HintMsg>();
    msg->alterText = text;
    msg->showHintText("Enter the amount");
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_EQ(text->text, "Enter the amount");
}

// Settings are a process-wide object backed by a file, so the accept key is deleted before the
// gate is made; an acceptance left by an earlier test would otherwise keep the panels closed.
class TermsGateTest : public ::testing::Test {
protected:
    AccountScene s;
    TermsGate* gate = nullptr;

    void SetUp() override {
        engine::Settings::Instance().DeleteKey(TermsGate::kAcceptKey);
        gate = MakeGate();
        s.Frames(1);
    }

    TermsGate* MakeGate() {
        auto* object = s.scene.CreateGameObject("TermsGate");
        object->SetActive(false);  // the scene sets the fields before the creation step
        auto* g = object->AddComponent<TermsGate>();
        g->roundEndScreen = s.scene.CreateGameObject("RoundEndScreen");
        g->termsPanel = s.scene.CreateGameObject("Terms");
        g->privacyPanel = s.scene.CreateGameObject("Privacy");
        g->disclaimerPanel = s.scene.CreateGameObject("Disclaimer");
        // Labels, toggles and buttons are parallel arrays: index 0 is terms, 1 privacy and 2
        // disclaimer.
        for (engine::GameObject* panel : {g->termsPanel, g->privacyPanel, g->disclaimerPanel}) {
            panel->SetActive(false);
            g->buttonLabels.push_back(s.Text("Label", &panel->transform()));
            g->buttonLabels.back()->text = "Accept";
            g->toggles.push_back(s.scene.CreateGameObject("Toggle", &panel->transform()));
            g->buttons.push_back(s.scene.CreateGameObject("Button", &panel->transform())
                                     ->AddComponent<engine::Button>());
            // Starts disabled, so a button found enabled later was enabled by the gate.
            g->buttons.back()->interactable = false;
        }
        object->SetActive(true);
        return g;
    }
};

TEST_F(TermsGateTest, TheGateShowsUntilAcceptedAndIsRememberedAcrossLaunches) {
    EXPECT_FALSE(gate->roundEndScreen->activeSelf());
    EXPECT_TRUE(gate->termsPanel->activeSelf());
    EXPECT_TRUE(gate->disclaimerPanel->activeSelf());

    gate->Accept();
    EXPECT_TRUE(gate->privacyPanel->activeSelf());  // the panels stay until closed
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(gate->toggles[i]->activeSelf());
        EXPECT_EQ(gate->buttonLabels[i]->text, "Close");
        // Accepting leaves the buttons' interactable flag alone; a gate that starts with the key
        // already stored sets it, as the second gate below shows.
        EXPECT_FALSE(gate->buttons[i]->interactable);
    }
    // Stored on disk, not only in memory.
    engine::Settings fromDisk(engine::Settings::Instance().file());
    EXPECT_EQ(fromDisk.GetInt(TermsGate::kAcceptKey), 1);

    engine::LogCapture log;
    // A second gate with panels of its own plays the next launch; it reads the stored key as it is
    // activated, with no frame needed.
    TermsGate* nextLaunch = MakeGate();
    EXPECT_TRUE(log.Contains("Loading Default"));
    EXPECT_FALSE(nextLaunch->termsPanel->activeSelf());
    EXPECT_FALSE(nextLaunch->privacyPanel->activeSelf());
    EXPECT_FALSE(nextLaunch->disclaimerPanel->activeSelf());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(nextLaunch->buttonLabels[i]->text, "Close");
        EXPECT_FALSE(nextLaunch->toggles[i]->activeSelf());
        EXPECT_TRUE(nextLaunch->buttons[i]->interactable);
    }
}

// Leaves three labels, one toggle and no buttons. Index 2 then has only a label, which must still
// be changed although its partners are absent.
TEST_F(TermsGateTest, ShorterParallelArraysAreSkippedNotOverrun) {
    engine::Settings::Instance().SetInt(TermsGate::kAcceptKey, 1);
    gate->toggles.resize(1);
    gate->buttons.clear();
    gate->ShowUntilAccepted();
    EXPECT_EQ(gate->buttonLabels[2]->text, "Close");
}

class WalletRulesTest : public ::testing::Test {
protected:
    AccountScene s;
    WalletRules* walletRules = nullptr;
    GameManager* match = nullptr;

    void SetUp() override {
        match = s.scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        walletRules = s.scene.CreateGameObject("WalletRules")->AddComponent<WalletRules>();
        s.Frames(1);
    }

    // Setting the phase is enough for the stop penalty to see a running game; no cards are dealt.
    void StartGame() { match->SetGamePhase(GamePhase::TakeCard); }
};

// Exactly 100 is refused and 99 is granted. The balance ends at 200, not 199, so the grant fills
// up to 200 instead of adding 100. Both answers arrive within the call for a guest, and nothing is
// written to the store.
TEST_F(WalletRulesTest, FreeCoinsComeOnlyBelowOneHundred) {
    s.players->EnableGuestBool();
    std::vector<CoinAccount::Outcome> outcomes;
    const auto note = [&outcomes](const CoinAccount::Answer& a) { outcomes.push_back(a.outcome); };
    s.gold->SetCoins(100);
    walletRules->GrantFreeCoins(note);
    EXPECT_EQ(s.gold->coins(), 100);
    s.gold->SetCoins(99);
    walletRules->GrantFreeCoins(note);
    EXPECT_EQ(s.gold->coins(), 200);
    EXPECT_EQ(outcomes, (std::vector{CoinAccount::Outcome::Refused, CoinAccount::Outcome::Done}));
    EXPECT_EQ(s.memory().writesStored(), 0);
}

// The ledger's 200 wins over the 300 in the record; the penalty of 50 leaves 150 and becomes the
// second ledger entry. The stored record shows 150 only after Save_Data.
TEST_F(WalletRulesTest, TheStopPenaltyChargesASignedInPlayerThroughTheLedger) {
    s.memory().Store("Rummy_Data/u1", R"({"Player_Coins":"300"})");
    s.SignIn("u1");
    s.Load();
    s.Frames(3);
    ASSERT_TRUE(s.coins->balanceLoaded());
    EXPECT_EQ(s.balanceText->text, "200");  // the ledger's opening, not the record's text
    StartGame();
    EXPECT_TRUE(walletRules->TakeStopPenalty());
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

// The penalty is charged in full even when the wallet holds less: 30 minus 50 gives -20. The
// refresh flag is still up because no frame has run since, and the ledger gets no entry.
TEST_F(WalletRulesTest, TheStopPenaltyChargesAGuestsWallet) {
    s.players->EnableGuestBool();
    s.gold->SetCoins(30);
    StartGame();
    EXPECT_TRUE(walletRules->TakeStopPenalty());
    EXPECT_EQ(s.gold->coins(), -20);
    EXPECT_TRUE(s.gold->ifUPdateAmountTxt);
    EXPECT_TRUE(s.ledger->entries().empty());
}

// StartGame is left out on purpose: the refusal returns false, logs its reason and leaves the 300
// coins alone.
TEST_F(WalletRulesTest, NoStopPenaltyWithoutAGame) {
    s.gold->SetCoins(300);
    engine::LogCapture log;
    EXPECT_FALSE(walletRules->TakeStopPenalty());
    EXPECT_EQ(s.gold->coins(), 300);
    EXPECT_TRUE(log.Contains("no game is running"));
}
