#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "rules/BotPolicy.h"
#include "rules/CardFace.h"
#include "rules/Match.h"
#include "rules/Move.h"

namespace rules {

// One move of a recorded game as its log gives it.
struct RecordedMove {
    Move move;
    // The human's turn ran out and the game played it (ChooseForTimedOutSeat): the replay
    // plays it the same way, so that the game's generator is drawn from as it was.
    bool timedOut = false;
    // The card the move showed (the card drawn, discarded, or discarded with a knock or gin),
    // when the log names it: the replay checks it is the card the move moved.
    std::optional<CardFace> card;
};

// A game played again from its setup and its moves, deal to end. The bot's moves and the
// timed-out turns are chosen again by the policies from one generator, Rng::ForGame(seed),
// drawn in the order the moves were made (the bot's choices and the timed-out turns alike,
// nothing else); each must be the move the log shows. The human's other moves must be legal.
struct ReplayResult {
    bool ok = false;
    // The first move refused (its index in the log) and why; the log's size when the moves
    // end before the game does.
    std::size_t failedAt = 0;
    std::string reason;
    // The human's coins from the game, once it ended (RoundOutcome::coinChange).
    int64_t coinChange = 0;
};

ReplayResult ReplayGame(const MatchSetup& setup, BotLevel bot,
                        std::span<const RecordedMove> moves);

}  // namespace rules
