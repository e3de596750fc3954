#pragma once

#include <string>

#include "account/CoinAccount.h"
#include "engine/Lifetime.h"
#include "engine/Component.h"

namespace engine {
class InputField;
}
class HintMsg;

// The withdrawal form: four inputs and a withdraw control. It checks that the inputs are
// filled, that the amount is whole coins above 0 and that the balance covers it, then takes the
// coins: an entry of the ledger for a signed-in player (which survives a restart), the session
// wallet's change for a guest. Success closes the form and shows the new balance. The bank
// details are only checked for being filled: never kept, never sent. A withdrawal that cannot
// reach the server closes the form with a hint that it is kept; its outcome is shown when the
// server has answered.
class WithdrawPellManager : public engine::Cloneable<WithdrawPellManager> {
public:
    // Where the form's refusals and outcomes are shown (set at wiring).
    HintMsg* hint = nullptr;
    engine::InputField* amount = nullptr;
    engine::InputField* userName = nullptr;
    engine::InputField* ifsc = nullptr;      // bank branch code
    engine::InputField* bankCode = nullptr;  // bank account code
    // When raised, the next frame returns to the lobby.
    bool returnToLobby = false;

    void clickWithdraw();

    static constexpr const char* kNotWholeHint = "Amount must be a whole number of coins!";
    static constexpr const char* kNotAboveZeroHint = "Amount must be more than 0!";
    static constexpr const char* kNotEnoughHint = "Not enough amount!";
    // The hint while a signed-in player's withdrawal of `coins` waits for the server.
    static std::string UnreachableHint(int64_t coins);

protected:
    void Update() override;

private:
    static std::string TextOf(const engine::InputField* field);
    void Hint(const std::string& text) const;
    void Answered(int64_t coins, const CoinAccount::Answer& answer);

    // The form may go before the ledger answers.
    engine::Lifetime lifetime_;
};
