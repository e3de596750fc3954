#pragma once

#include <cstdint>

#include "rules/RuleConstants.h"

// The coin numbers that the game and the server's ledger must agree on. The server refuses a
// ledger entry outside them, so the game has to stay inside them too.
struct CoinRules {
    // The most one round can move the balance, either way. A game ends after its one round, and
    // its coins are the winner's points: at most a big gin against a defender whose ten cards
    // all count as deadwood at the highest card value (the round's bonus is that of the stake,
    // 0 at every table the game offers; a stake with a bonus must raise this by it).
    static constexpr int64_t kMaxRoundCoinChange =
        RuleConstants::BIG_GIN_SCORE + static_cast<int64_t>(RuleConstants::CARDS_IN_START_HAND) *
                                           RuleConstants::MAX_POINTS_PER_CARD;
    // What leaving a running game costs.
    static constexpr int64_t kStopGamePenalty = 50;
    // The lobby refuses a game below this balance; free coins are given only below it.
    static constexpr int64_t kMinimumBalanceToPlay = 100;
    // Free coins bring the balance up to this; it is also a new player's opening balance.
    static constexpr int64_t kFreeCoinsBalance = 200;
};
