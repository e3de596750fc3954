#pragma once

#include <cstdint>

#include "rules/Move.h"
#include "rules/Rng.h"
#include "rules/SeatView.h"

namespace rules {

// The computer opponents' strengths.
enum class BotLevel : uint8_t { Easy, Medium, Hard };

// Each policy answers the move for the view's phase from what the view shows and the draws of
// `rng` alone, so a table, a headless game and a replay that show it the same view and the same
// draws get the same move. Every answer is legal for a view made from a match in that phase.
//
// Easy: takes the upcard at 50 %, draws from either pile at 50 %, discards a random unmatched
// card, and ends the round whenever the hand allows.
Move ChooseEasy(const SeatView& view, Rng& rng);
// Medium: a card is worth taking when it raises the points held in melds under either meld
// search, or pairs with an unmatched card (same rank, or the next rank of the same suit); it
// takes only such cards from the discard pile, discards at random among the unmatched cards
// that pair with nothing, and ends the round whenever the hand allows.
Move ChooseMedium(const SeatView& view, Rng& rng);
// Hard, with open information: on top of the medium judgement it takes or blocks cards that
// would raise the other hand's melds, keeps them out of its discards, compares the two piles'
// tops by the melded points each brings, and ends the round only with less deadwood than the
// other hand, or none.
Move ChooseHard(const SeatView& view, Rng& rng);
// The turn played for a seat whose turn time ran out: pass or take the upcard at 50 %, either
// pile at 50 %, a random unmatched card; it never ends the round.
Move ChooseForTimedOutSeat(const SeatView& view, Rng& rng);

Move Choose(BotLevel level, const SeatView& view, Rng& rng);
// "easy", "medium", "hard": the bots' names in gin-server's games.
const char* BotLevelName(BotLevel level);
// The hard bot sees the other hand and the stock's top card.
inline bool PlaysWithOpenInformation(BotLevel level) {
    return level == BotLevel::Hard;
}

}  // namespace rules
