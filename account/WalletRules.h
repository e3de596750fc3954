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
    // Leaves the running game for a penalty of 50 coins (an entry of the ledger for a signed-in
    // player, kept until the ledger has it), then closes the game. Refused, with a log line,
    // when no game is running.
    void StopGame();
    // The penalty of StopGame alone, for a leave that closes the game itself.
    bool TakeStopPenalty();
};
