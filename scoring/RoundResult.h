#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/Enumerations.h"

class Card;
class Player;

// What one round end decided, for the tools and tests that report games. Raised by the round
// end screen once the round is settled (RoundEndScreen::OnRoundScoredCB).
struct RoundResult {
    // How the round was declared (the match controller's win type).
    WinType winType = WinType::Knock;
    // The defender's cards laid off onto the knocker's melds, in the order they went.
    std::vector<Card*> layoffCards;
    // The round end screen's winner: after an undercut the defender. Owned by the match
    // controller; valid while its game lasts.
    Player* winner = nullptr;
    Player* loser = nullptr;
    bool humanWon = false;
    bool undercut = false;
    // After the layoffs.
    int32_t winnerDeadwood = 0;
    int32_t loserDeadwood = 0;
    // The round's points, bonuses for undercut, gin and big gin included, before the stake's
    // round bonus.
    int32_t roundPoints = 0;
    // The stake's round bonus, added to the winner.
    int32_t bonus = 0;
    // Both seats' totals after this round.
    int32_t humanScore = 0;
    int32_t opponentScore = 0;
    // The game ended with this round (then the coins were settled).
    bool matchOver = false;
    // The wallet's balance around the settlement; none when it could not be read. Equal when
    // nothing was settled.
    std::optional<int32_t> coinsBefore;
    std::optional<int32_t> coinsAfter;
};
