#pragma once

#include <cstdint>

#include "account/CoinAccount.h"
#include "engine/Component.h"
#include "rules/CoinRules.h"

// The coin changes the game itself makes to the player's wallet: the free coins and the
// stop-game penalty (entries of the ledger for a signed-in player, of the session wallet for a
// guest).
class WalletRules : public engine::Cloneable<WalletRules> {
public:
    static constexpr int64_t kStopGamePenalty = CoinRules::kStopGamePenalty;

    // Free coins: the balance goes up to 200 while it is below 100 (through the ledger for a
    // signed-in player); `reply` hears whether they were granted.
    void GrantFreeCoins(CoinAccount::Reply reply = {});
    // The penalty of 50 coins for leaving the running game (an entry of the ledger for a
    // signed-in player, kept until the ledger has it); the leave closes the game itself. False,
    // with a log line, when no game is running.
    bool TakeStopPenalty();
};
