/*
 * Builds the withdrawal form without a window, clicks it with different inputs and checks the
 * hint, the wallet text and whether the form stays open. WithdrawScene holds the form, its inputs,
 * the wallet and the hint; a test fills the inputs, calls clickWithdraw and, where it reads the
 * outcome on screen, steps the scene once first. Each test builds its own scene, so the balance
 * starts at "200" every time.
 */
#include <gtest/gtest.h>

#include "account/HintMsg.h"
#include "account/StatsGold.h"
#include "backend/WithdrawPellManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/HttpTransport.h"

namespace {

// The form with its four inputs, the wallet and the hint, headless.
class WithdrawScene {
public:
    engine::Scene scene;
    StatsGold* wallet = nullptr;
    HintMsg* hint = nullptr;
    engine::Text* hintText = nullptr;
    WithdrawPellManager* form = nullptr;

    // The objects are built by hand, in an order that gives the wallet its text child before the
    // StatsGold component is added.
    WithdrawScene() {
        engine::GameObject* gold = scene.CreateGameObject("Gold");
        scene.CreateGameObject("Amount", &gold->transform())->AddComponent<engine::Text>();
        wallet = gold->AddComponent<StatsGold>();
        wallet->amountTxt = "200";
        engine::GameObject* hintObject = scene.CreateGameObject("HintMsg");
        hint = hintObject->AddComponent<HintMsg>();
        hintText = scene.CreateGameObject("Text", &hintObject->transform())
                       ->AddComponent<engine::Text>();
        hint->alterText = hintText;
        // Starts hidden, so that a visible hint can only come from the click under test.
        hintObject->SetActive(false);
        engine::GameObject* panel = scene.CreateGameObject("WithdrawPanel");
        form = panel->AddComponent<WithdrawPellManager>();
        form->amount = Field("Amount");
        form->userName = Field("UserName");
        form->ifsc = Field("Ifsc");
        form->bankCode = Field("BankCode");
        // Lets one frame pass before the test touches the form, so that work done in the
        // components' first frame lies behind it.
        scene.Step(1.0f / 60);
    }

    void Fill(const std::string& amount, const std::string& name, const std::string& ifsc,
              const std::string& bank) {
        form->amount->SetText(amount);
        form->userName->SetText(name);
        form->ifsc->SetText(ifsc);
        form->bankCode->SetText(bank);
    }
    // Judges by whether the object is active and not by its text, so a text left in a hidden hint
    // is not reported.
    std::string Hint() const {
        return hint->gameObject().activeSelf() ? hintText->text : std::string("<no hint>");
    }

private:
    // An input gets its own child for the displayed text, so the four fields do not share a Text
    // component.
    engine::InputField* Field(const std::string& name) {
        engine::GameObject* object = scene.CreateGameObject(name);
        auto* field = object->AddComponent<engine::InputField>();
        field->textComponent =
            scene.CreateGameObject("Text", &object->transform())->AddComponent<engine::Text>();
        return field;
    }
};

// Inputs and expected outcome of one click. The balance is compared as text, so its formatting
// matters too: "0", not "0.0".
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
    EXPECT_EQ(s.wallet->amountTxt, c.balance);
    EXPECT_EQ(s.form->gameObject().activeSelf(), c.formOpen);
    EXPECT_EQ(s.form->amount->text(), c.amount);  // the inputs keep their texts
    // The pulse and the closing of the form go together: one pulse for an accepted withdrawal,
    // none when the form stays open.
    EXPECT_EQ(s.wallet->pulsesPlayed(), c.formOpen ? 0 : 1);
}

// The whole balance may be withdrawn, as 200 - 200 leaves "0", but 200.5 is refused. 50.5 leaves
// 149.5. With amount and bank code both empty, the amount's hint is the one shown. -50 is refused,
// since subtracting it would raise the balance to 250, while 0 is accepted and closes the form
// with the balance unchanged.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, WithdrawCases,
    ::testing::Values(
        WithdrawCase{"AllOfTheBalance", "200", "A", "I", "B", "<no hint>", "0", false},
        WithdrawCase{"MoreThanTheBalance", "200.5", "A", "I", "B", "Not enough amount!", "200",
                     true},
        WithdrawCase{"AFraction", "50.5", "A", "I", "B", "<no hint>", "149.5", false},
        WithdrawCase{"AmountAndBankCodeEmpty", "", "A", "I", "", "amount Null!", "200", true},
        WithdrawCase{"NameEmpty", "5", "", "I", "B", "UserName Null!", "200", true},
        WithdrawCase{"BranchEmpty", "5", "A", "", "B", "IFS Null!", "200", true},
        WithdrawCase{"BankCodeEmpty", "5", "A", "I", "", "BankCode Null!", "200", true},
        WithdrawCase{"NotANumber", "ten", "A", "I", "B", "<no hint>", "200", true},
        WithdrawCase{"Negative", "-50", "A", "I", "B", "Amount must not be negative!", "200",
                     true},
        WithdrawCase{"Zero", "0", "A", "I", "B", "<no hint>", "200", false}),
    [](const auto& info) { return std::string(info.param.name); });

// This input shows no hint and leaves the form open, so the log line is the only sign of why
// nothing happened.
TEST(Withdraw, ANumberThatIsNoAmountIsAFormatErrorInTheLog) {
    WithdrawScene s;
    s.Fill("ten", "A", "I", "B");
    engine::LogCapture log;
    s.form->clickWithdraw();
    EXPECT_TRUE(log.Contains("format error"));
}

TEST(Withdraw, SendsNothing) {
    WithdrawScene s;
    s.Fill("20", "A", "I", "B");
    s.form->clickWithdraw();
    s.scene.Step(1.0f / 60);
    // Taken together with the balance below, this shows an accepted withdrawal that stays local:
    // 200 - 20 gives "180", with no request in flight.
    EXPECT_EQ(HttpTransport::Default()->InFlight(), 0u);
    EXPECT_EQ(s.wallet->amountTxt, "180");
}
