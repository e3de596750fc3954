#pragma once

#include <array>
#include <cstdint>

#include "rules/CardRow.h"
#include "rules/EndOffer.h"
#include "rules/Enumerations.h"
#include "rules/GameScore.h"
#include "rules/Layoffs.h"
#include "rules/MatchEvent.h"
#include "rules/Move.h"
#include "rules/RoundScore.h"
#include "rules/RuleConstants.h"

namespace rules {

// What a game is played for and who begins: the stake's part that the rules read.
struct MatchSetup {
    // The game's seed as drawn; each round is dealt from it advanced by SEED_INCREASE_STEP
    // once more.
    int32_t seed = 0;
    // The human is dealt first and is offered the upcard first.
    bool humanStarts = true;
    GameType gameType = GameType::Quick;
    // A Classic game's target; zero or less plays to GameScoreRules::DEFAULT_POINTS_TO_WIN.
    int32_t pointsToWin = 0;
    int32_t bonusPoints = 0;
};

// How the last round ended, once it has.
struct RoundEnd {
    Seat declarer = Seat::Human;
    // Knock, Gin or BigGin as declared.
    WinType declared = WinType::Knock;
    // The card the declarer discarded with a knock or a gin.
    CardFace discard;
    // The defender's deadwood highest rank first (equal ranks in suit order), as the layoffs
    // were planned on it, and the plan onto the declarer's melds (a knock only).
    CardRow<RuleConstants::MAX_CARDS_ON_HAND> defenderDeadwood;
    LayoffPlan layoffs;
    // Each seat's deadwood before the layoffs, by Seat.
    std::array<int32_t, 2> deadwood{};
    RoundOutcome outcome;
};

// One game as a plain value: both hands, the stock and the discard pile, the upcard offer,
// whose turn it is and in which phase, the card just taken, the scores and the rounds played.
// It changes only through Apply and DealNextRound, which refuse what the rules do not allow;
// a copy is an independent game.
struct Match {
    MatchSetup setup;
    // The seed the current round was dealt from (and the stock refills with).
    int32_t seed = 0;
    // By Seat, each in ascending card number.
    std::array<CardRow<RuleConstants::MAX_CARDS_ON_HAND>, 2> hands{};
    // Bottom to top: the last card is the top.
    CardRow<RuleConstants::DECK_SIZE> stock;
    CardRow<RuleConstants::DECK_SIZE> discardPile;
    // PassTakeDiscard (the upcard offer), TakeStockPile (both passed: the stock only),
    // TakeCard, Discard, RoundEnded, GameEnded; CardsDealing before the first deal.
    GamePhase phase = GamePhase::CardsDealing;
    Seat turn = Seat::Human;
    // The seat dealt first and offered the upcard first, in every round.
    Seat starter = Seat::Human;
    // Seats that passed on this round's upcard.
    uint8_t passes = 0;
    // The card taken from the discard pile this turn, which may not go back this turn.
    bool tookFromDiscard = false;
    CardFace justTaken;
    std::array<int32_t, 2> scores{};
    int32_t roundsPlayed = 0;
    // By Seat.
    std::array<int32_t, 2> roundsWon{};
    // Set when a round ends.
    RoundEnd roundEnd;
    // Set when the game ends: its bonuses and the coins it settles (also in the last round's
    // outcome.coinChange).
    GameResult result;
};

// A new game with its first round dealt (its Dealt event in `events`).
Match StartMatch(const MatchSetup& setup, MatchEvents& events);
// After a round that did not end the game: the next one, dealt from the next seed. False,
// with nothing changed, in any other phase.
bool DealNextRound(Match& match, MatchEvents& events);

// Everything `seat` may do now; nothing when it is not its turn.
void LegalMoves(const Match& match, Seat seat, MoveList& out);
bool IsLegal(const Match& match, const Move& move);
// Plays `move`, its events into `events` (cleared first). False, with nothing changed, for a
// move LegalMoves would not offer.
bool Apply(Match& match, const Move& move, MatchEvents& events);

// What the hand of the seat on turn may declare after its draw, as the knock button offers it.
EndOffer OfferOf(const Match& match, Seat seat);

}  // namespace rules
