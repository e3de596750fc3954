/*
 * Checks the withdrawal form in stages, each ending the click with a hint or a log line, and
 * touches the wallet only after all have passed. The balance is read from and written back to the
 * wallet's text.
 */
#include "backend/WithdrawPellManager.h"

#include <optional>
#include <utility>

#include "account/CoinText.h"
#include "account/HintMsg.h"
#include "account/StatsGold.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/ui/InputField.h"
#include "shell/UIManager.h"

// An unassigned input counts as empty, so it leads to that field's hint.
std::string WithdrawPellManager::TextOf(const engine::InputField* field) {
    return field ? field->text() : std::string();
}

void WithdrawPellManager::Hint(const std::string& text) {
    if (HintMsg* hint = engine::Singleton<HintMsg>::Instance()) hint->showHintText(text);
}

void WithdrawPellManager::clickWithdraw() {
    const std::string amountText = TextOf(amount);
    const std::pair<std::string, const char*> required[] = {
        {amountText, "amount Null!"},
        {TextOf(userName), "UserName Null!"},
        {TextOf(ifsc), "IFS Null!"},
        {TextOf(bankCode), "BankCode Null!"},
    };
    // The first empty input in list order decides the hint; later ones wait for the next click.
    for (const auto& [text, hint] : required) {
        if (text.empty()) {
            Hint(hint);
            return;
        }
    }
    StatsGold* wallet = StatsGold::InScene(scene());
    if (!wallet) {
        engine::Log::Error("clickWithdraw: there is no wallet in the scene");
        return;
    }
    const std::optional<float> balance = CoinText::ParseFloat(wallet->amountTxt);
    const std::optional<float> wanted = CoinText::ParseFloat(amountText);
    if (!balance || !wanted) {
        engine::Log::Error("clickWithdraw: format error: the amount " +
                           engine::LogQuote(amountText) + " or the balance " +
                           engine::LogQuote(wallet->amountTxt) +
                           " is not a number; nothing changes");
        return;
    }
    // A negative amount would add coins.
    if (*wanted < 0) {
        Hint("Amount must not be negative!");
        return;
    }
    // From 100, asking 30 leaves 70, asking 100 leaves 0 and is allowed, and asking 120 gives -20
    // and is refused.
    const float remaining = *balance - *wanted;
    if (remaining < 0) {
        Hint("Not enough amount!");
        return;
    }
    wallet->amountTxt = CoinText::FormatFloat(remaining);
    wallet->ifUPdateAmountTxt = true;
    gameObject().SetActive(false);
}

void WithdrawPellManager::Update() {
    if (!ifSuccessLoginToMain) return;
    if (UIManager* screens = UIManager::InScene(scene())) screens->GoToGameAreaMainScreenAndLogout();
    // Lowered even when the scene has no UIManager, so one raise causes at most one screen change.
    ifSuccessLoginToMain = false;
}
