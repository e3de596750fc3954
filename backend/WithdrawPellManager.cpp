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

void WithdrawPellManager::Hint(const std::string& text) const {
    if (hint) {
        hint->showHintText(text);
    } else {
        engine::Log::Error("WithdrawPellManager: no hint to show " + engine::LogQuote(text));
    }
}

void WithdrawPellManager::clickWithdraw() {
    const std::string amountText = TextOf(amount);
    const std::pair<std::string, const char*> required[] = {
        {amountText, "amount Null!"},
        {TextOf(userName), "UserName Null!"},
        {TextOf(ifsc), "IFS Null!"},
        {TextOf(bankCode), "BankCode Null!"},
    };
    for (const auto& [text, hint] : required) {
        if (text.empty()) {
            Hint(hint);
            return;
        }
    }
    StatsGold* wallet = StatsGold::InScene(scene());
    CoinAccount* account = CoinAccount::InScene(scene());
    if (!wallet || !account) {
        engine::Log::Error("clickWithdraw: there is no wallet in the scene");
        return;
    }
    const std::optional<int64_t> coins = CoinText::ParseWhole(amountText);
    if (!coins) {
        engine::Log::Error("clickWithdraw: the amount " + engine::LogQuote(amountText) +
                           " is not a whole number of coins; nothing changes");
        Hint(kNotWholeHint);
        return;
    }
    // Nothing, or a negative amount that would add coins.
    if (*coins <= 0) {
        Hint(kNotAboveZeroHint);
        return;
    }
    if (*coins > wallet->coins()) {
        Hint(kNotEnoughHint);
        return;
    }
    account->Change(LedgerEntry{LedgerEntry::kWithdrawal, LedgerEntry::NewKey("withdraw-"),
                                *coins, std::nullopt},
                    lifetime_.Guard([this, coins = *coins](const CoinAccount::Answer& answer) {
                        Answered(coins, answer);
                    }));
}

std::string WithdrawPellManager::UnreachableHint(int64_t coins) {
    return "Could not reach the server: nothing was taken yet. Your withdrawal of " +
           std::to_string(coins) + " coins is kept and sent when the server is back.";
}

void WithdrawPellManager::Answered(int64_t coins, const CoinAccount::Answer& answer) {
    switch (answer.outcome) {
        case CoinAccount::Outcome::Done:
            engine::Log::Info("Withdrawal of " + std::to_string(coins) + " coins accepted");
            Hint("Withdrawal of " + std::to_string(coins) +
                 " coins accepted. Your balance is now " + std::to_string(answer.balance) +
                 " coins.");
            gameObject().SetActive(false);
            return;
        case CoinAccount::Outcome::Refused:
            Hint(answer.code == LedgerRequest::kInsufficientBalance
                     ? std::string(kNotEnoughHint)
                     : "The withdrawal was refused: " + answer.error);
            return;
        case CoinAccount::Outcome::Unreachable:
            // The change is kept and sent until the ledger answers, which is shown then; the
            // form closes so that the same withdrawal is not asked for twice.
            Hint(UnreachableHint(coins));
            gameObject().SetActive(false);
            return;
    }
}

void WithdrawPellManager::Update() {
    if (!returnToLobby) return;
    if (UIManager* screens = UIManager::InScene(scene())) screens->GoToGameAreaMainScreenAndLogout();
    returnToLobby = false;
}
