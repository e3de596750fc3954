/*
 * Turns the deadwood counts of a finished round into a winner, points and new totals, and settles
 * what follows from them. ScoreRound starts with the declarer as winner and lets only a knock
 * overturn that, before it reads the winner's and loser's figures. The other two functions keep no
 * state and work on the totals and coin change the caller passes in.
 */
#include "rules/RoundScore.h"

#include <limits>

#include "rules/RuleConstants.h"

namespace rules {

namespace {

size_t Slot(Seat seat) {
    return static_cast<size_t>(seat);
}

}  // namespace

RoundOutcome ScoreRound(const RoundScoreInput& input) {
    const Seat defender = OtherSeat(input.declarer);
    const int32_t declarerDeadwood = input.deadwood[Slot(input.declarer)];
    const int32_t defenderDeadwood = input.deadwood[Slot(defender)];
    const int32_t difference = defenderDeadwood - declarerDeadwood;

    RoundOutcome outcome;
    outcome.winner = input.declarer;
    outcome.winType = input.declared;
    outcome.points = difference;
    switch (input.declared) {
        case WinType::BigGin:
            outcome.points += RuleConstants::BIG_GIN_SCORE;
            break;
        case WinType::Gin:
            outcome.points += RuleConstants::GIN_SCORE;
            break;
        case WinType::Knock:
        case WinType::Undercut:
            // A declared Undercut is reset too, so the deadwoods alone decide between the two.
            outcome.winType = WinType::Knock;
            // Ties included: the knocker needs strictly less deadwood than the defender.
            if (difference <= 0) {
                outcome.winType = WinType::Undercut;
                outcome.winner = defender;
                // The difference is zero or negative here, so subtracting it adds the margin:
                // knocker 8, defender 5 gives 25 + 3 = 28.
                outcome.points = RuleConstants::UNDERCUT_SCORE - difference;
            }
            break;
    }
    const Seat loser = OtherSeat(outcome.winner);
    outcome.winnerDeadwood = input.deadwood[Slot(outcome.winner)];
    outcome.loserDeadwood = input.deadwood[Slot(loser)];
    outcome.bonus = input.bonusPoints;
    outcome.scores = input.scoresBefore;
    outcome.scores[Slot(outcome.winner)] += outcome.points + outcome.bonus;
    // Widened before subtracting, so totals far apart cannot overflow 32 bits.
    outcome.coinChange = static_cast<int64_t>(outcome.scores[Slot(Seat::Human)]) -
                         outcome.scores[Slot(Seat::Opponent)];
    return outcome;
}

bool GameIsOver(GameType gameType, int32_t winnerScore, int32_t pointsToWin) {
    return gameType == GameType::Quick || winnerScore >= pointsToWin;
}

std::optional<int32_t> SettleCoins(int32_t balance, int64_t coinChange) {
    // Summed in 64 bits so the range check sees the true result before it is narrowed.
    const int64_t settled = static_cast<int64_t>(balance) + coinChange;
    if (settled < std::numeric_limits<int32_t>::min() ||
        settled > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(settled);
}

}  // namespace rules
