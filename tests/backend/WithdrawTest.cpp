/*
 * Checks the withdrawal form from the click to the hint, the wallet and the coin ledger. A
 * headless scene holds the form, a wallet of 200 coins and a CoinAccount that writes to an
 * in-memory ledger. A guest's withdrawal changes only the session's wallet. After SignIn it
 * becomes a ledger entry, and the outcome appears only after some frames, so tests call Frames
 * between the click and the checks. Turning the ledger's reachable flag off and on plays through
 * an outage and the later retry.
 */
#include <gtest/gtest.h>

#include "account/CoinAccount.h"
#include "account/HintMsg.h"
#include "account/StatsGold.h"
#include "backend/UtilJsonHttp.h"
#include "backend/WithdrawPellManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/HttpTransport.h"
#include "services/InMemoryCoinLedger.h"

namespace {

// The form with its four inputs, the wallet, its coin account (a guest's until SignIn) and the
// hint, headless.
class WithdrawScene {
public:
    // The scene creates the objects and components that the raw pointers below refer to, so those
    // pointers are of use only while it lives.
    engine::Scene scene;
    StatsGold* wallet = nullptr;
    CoinAccount* coins = nullptr;
    // Shared between the account and the test, so a test can read the entries and cut the
    // connection while the account uses it.
    std::shared_ptr<InMemoryCoinLedger> ledger = std::make_shared<InMemoryCoinLedger>();
    HintMsg* hint = nullptr;
    engine::Text* hintText = nullptr;
    WithdrawPellManager* form = nullptr;

    WithdrawScene() {
        engine::GameObject* gold = scene.CreateGameObject("Gold");
        scene.CreateGameObject("Amount", &gold->transform())->AddComponent<engine::Text>();
        wallet = gold->AddComponent<StatsGold>();
        // The balance that all expected numbers start from. It is set quietly so that no pulse is
        // counted before a withdrawal is made.
        wallet->SetCoinsQuietly(200);
        coins = gold->AddComponent<CoinAccount>();
        coins->ledger = ledger;
        engine::GameObject* hintObject = scene.CreateGameObject("HintMsg");
        hint = hintObject->AddComponent<HintMsg>();
        hintText = scene.CreateGameObject("Text", &hintObject->transform())
                       ->AddComponent<engine::Text>();
        hint->alterText = hintText;
        // The hint starts hidden, so a visible one can only come from what the test does.
        hintObject->SetActive(false);
        engine::GameObject* panel = scene.CreateGameObject("WithdrawPanel");
        form = panel->AddComponent<WithdrawPellManager>();
        form->amount = Field("Amount");
        form->userName = Field("UserName");
        form->ifsc = Field("Ifsc");
        form->bankCode = Field("BankCode");
        form->hint = hint;
        // One frame passes before the test acts, so the components have been through their first
        // run.
        scene.Step(1.0f / 60);
    }

    // Only puts the texts into the inputs; nothing is checked or sent until clickWithdraw.
    void Fill(const std::string& amount, const std::string& name, const std::string& ifsc,
              const std::string& bank) {
        form->amount->SetText(amount);
        form->userName->SetText(name);
        form->ifsc->SetText(ifsc);
        form->bankCode->SetText(bank);
    }
    // A frame is a sixtieth of a second, so 60 of them make one second of scene time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Step(1.0f / 60);
    }
    std::string Hint() const {
        // A hidden hint may still hold an old text, so that text counts only while the object is
        // active.
        return hint->gameObject().activeSelf() ? hintText->text : std::string("<no hint>");
    }

private:
    engine::InputField* Field(const std::string& name) {
        engine::GameObject* object = scene.CreateGameObject(name);
        auto* field = object->AddComponent<engine::InputField>();
        field->textComponent =
            scene.CreateGameObject("Text", &object->transform())->AddComponent<engine::Text>();
        return field;
    }
};

// One set of inputs and the state expected after the click. formOpen also tells whether the
// withdrawal was refused, since an accepted one closes the form.
struct WithdrawCase {
    const char* name;
    const char* amount;
    const char* userName;
    const char* ifsc;
    const char* bankCode;
    const char* hint;     // "<no hint>" when none is shown
    const char* balance;  // the wallet text afterwards
    bool formOpen;
};

class WithdrawCases : public ::testing::TestWithParam<WithdrawCase> {};

}  // namespace

TEST_P(WithdrawCases, CheckTheInputsAndLowerTheBalance) {
    const WithdrawCase& c = GetParam();
    WithdrawScene s;
    s.Fill(c.amount, c.userName, c.ifsc, c.bankCode);
    s.form->clickWithdraw();
    s.scene.Step(1.0f / 60);
    EXPECT_EQ(s.Hint(), c.hint);
    EXPECT_EQ(s.wallet->AmountTxt(), c.balance);
    EXPECT_EQ(s.form->gameObject().activeSelf(), c.formOpen);
    EXPECT_EQ(s.form->amount->text(), c.amount);  // the inputs keep their texts
    // The wallet pulses once for an accepted withdrawal and not at all for a refused one.
    EXPECT_EQ(s.wallet->pulsesPlayed(), c.formOpen ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedCases, WithdrawCases,
    ::testing::Values(
        WithdrawCase{"AllOfTheBalance", "200", "A", "I", "B",
                     "Withdrawal of 200 coins accepted. Your balance is now 0 coins.", "0", false},
        WithdrawCase{"MoreThanTheBalance", "201", "A", "I", "B", "Not enough amount!", "200",
                     true},
        WithdrawCase{"AFraction", "50.5", "A", "I", "B", WithdrawPellManager::kNotWholeHint,
                     "200", true},
        WithdrawCase{"AmountAndBankCodeEmpty", "", "A", "I", "", "amount Null!", "200", true},
        WithdrawCase{"NameEmpty", "5", "", "I", "B", "UserName Null!", "200", true},
        WithdrawCase{"BranchEmpty", "5", "A", "", "B", "IFS Null!", "200", true},
        WithdrawCase{"BankCodeEmpty", "5", "A", "I", "", "BankCode Null!", "200", true},
        WithdrawCase{"NotANumber", "abc-5.5", "A", "I", "B", WithdrawPellManager::kNotWholeHint,
                     "200", true},
        WithdrawCase{"Negative", "-50", "A", "I", "B", WithdrawPellManager::kNotAboveZeroHint,
                     "200", true},
        WithdrawCase{"Zero", "0", "A", "I", "B", WithdrawPellManager::kNotAboveZeroHint, "200",
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Withdraw, AGuestsWithdrawalChangesTheSessionWalletAndSendsNothing) {
    WithdrawScene s;
    s.Fill("20", "A", "I", "B");
    s.form->clickWithdraw();
    s.Frames(2);
    const UtilJsonHttp* http = s.scene.FindObjectOfType<UtilJsonHttp>(true);
    // Nothing was sent if there is no http component, if it has no transport, or if its transport
    // has no request under way.
    EXPECT_TRUE(http == nullptr || http->transport == nullptr || http->transport->InFlight() == 0u);
    EXPECT_TRUE(s.ledger->entries().empty());
    EXPECT_EQ(s.wallet->AmountTxt(), "180");
}

// A signed-in player's withdrawal is an entry of the ledger, without any bank detail, and the
// balance shown is the ledger's answer.
TEST(Withdraw, ASignedInPlayersWithdrawalIsALedgerEntry) {
    WithdrawScene s;
    s.coins->SignIn("u1");
    s.Frames(3);
    // The balance must have been loaded first, or the checks below would not be about the ledger's
    // balance.
    ASSERT_TRUE(s.coins->balanceLoaded());
    s.Fill("150", "A Player", "BANK0001", "12345678");
    s.form->clickWithdraw();
    s.Frames(3);
    EXPECT_EQ(s.Hint(), "Withdrawal of 150 coins accepted. Your balance is now 50 coins.");
    EXPECT_FALSE(s.form->gameObject().activeSelf());
    ASSERT_EQ(s.ledger->entries().size(), 2u);
    // The ledger already holds one entry besides the withdrawal, so the withdrawal is at index 1.
    // Its amount is negative: 200 - 150 leaves 50.
    const LedgerEntry& entry = s.ledger->entries()[1];
    EXPECT_EQ(entry.kind, LedgerEntry::kWithdrawal);
    EXPECT_EQ(entry.amount, -150);
    // The entry is written out as JSON so that a bank detail would be found in whichever member it
    // was put.
    const std::string sent = WriteJson(entry.ToJson());
    for (const char* detail : {"A Player", "BANK0001", "12345678"})
        EXPECT_EQ(sent.find(detail), std::string::npos) << sent;
    EXPECT_EQ(s.wallet->coins(), 50);

    // The accepted withdrawal closed the form, so it is opened again. 60 is more than the 50 coins
    // left, so it is refused and adds no entry.
    s.form->gameObject().SetActive(true);
    s.Fill("60", "A Player", "BANK0001", "12345678");
    s.form->clickWithdraw();
    s.Frames(3);
    EXPECT_EQ(s.Hint(), "Not enough amount!");
    EXPECT_EQ(s.ledger->entries().size(), 2u);
}

// A withdrawal that cannot reach the server takes nothing yet and says so; it is kept and sent
// when the server is back, and the player is told how it ended.
TEST(Withdraw, AWithdrawalThatCannotReachTheServerIsKeptAndItsOutcomeShownLater) {
    WithdrawScene s;
    s.coins->SignIn("u1");
    s.Frames(3);
    ASSERT_TRUE(s.coins->balanceLoaded());
    // The connection is cut only after the balance was loaded, so the outage hits the withdrawal
    // and not the sign-in.
    s.ledger->reachable = false;
    s.Fill("150", "A Player", "BANK0001", "12345678");
    s.form->clickWithdraw();
    s.Frames(3);
    EXPECT_EQ(s.Hint(), WithdrawPellManager::UnreachableHint(150));
    // The check above ties the hint to the amount through the helper; this one fixes the exact
    // words the player reads.
    EXPECT_EQ(s.Hint(),
              "Could not reach the server: nothing was taken yet. Your withdrawal of 150 coins is "
              "kept and sent when the server is back.");
    // The form closes although no coins were taken, because the withdrawal is kept as one unsent
    // change.
    EXPECT_FALSE(s.form->gameObject().activeSelf());
    EXPECT_EQ(s.wallet->coins(), 200);
    EXPECT_EQ(s.coins->unsentCount(), 1u);

    // The hint is hidden so that the next one seen must come from the retry and not from the
    // click.
    s.hint->gameObject().SetActive(false);
    s.ledger->reachable = true;
    // Waits for the whole retry pause, plus five frames for the sending and the answer.
    s.Frames(static_cast<int>(s.coins->retrySeconds * 60) + 5);
    EXPECT_EQ(s.Hint(), "Withdrawal of 150 coins accepted. Your balance is now 50 coins.");
    EXPECT_EQ(s.wallet->coins(), 50);
    EXPECT_EQ(s.coins->unsentCount(), 0u);
    ASSERT_EQ(s.ledger->entries().size(), 2u);
}

// The server may still refuse it when it arrives (another change came first): that is shown too.
TEST(Withdraw, AKeptWithdrawalThatTheServerRefusesOnArrivalIsShownAsRefused) {
    WithdrawScene s;
    s.coins->SignIn("u1");
    s.Frames(3);
    s.ledger->reachable = false;
    s.Fill("150", "A", "I", "B");
    s.form->clickWithdraw();
    s.Frames(3);
    s.form->gameObject().SetActive(true);
    // The inputs kept their texts, so this click asks for another 150 without filling the form
    // again.
    s.form->clickWithdraw();  // the balance shown still covers a second one
    s.Frames(3);
    s.hint->gameObject().SetActive(false);
    s.ledger->reachable = true;
    // Two withdrawals are waiting, so the time of two retry pauses is given, with ten frames to
    // spare.
    s.Frames(2 * static_cast<int>(s.coins->retrySeconds * 60) + 10);
    EXPECT_EQ(s.Hint(), "Not enough amount!");
    // The first withdrawal leaves 200 - 150 = 50. The second asks for 150 again, is refused and
    // adds no entry, so the ledger stays at two.
    EXPECT_EQ(s.wallet->coins(), 50);
    EXPECT_EQ(s.ledger->entries().size(), 2u);
}
