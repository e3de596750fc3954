/*
 * Adds one scored round, or another set of figures, to running counts that stop at their maximum.
 */
#include "account/RoundFigures.h"

#include "rules/Match.h"

void RoundFigures::Count(const rules::RoundEnd& end) {
    const rules::RoundOutcome& outcome = end.outcome;
    const bool humanWon = outcome.winner == rules::Seat::Human;
    AddHeldAtMost(rounds, 1);
    // The outcome keeps deadwood by winner and loser, so the human's share depends on who won.
    AddHeldAtMost(deadwood, humanWon ? outcome.winnerDeadwood : outcome.loserDeadwood);
    if (end.declarer == rules::Seat::Human) {
        // Tests the declaration, not the scored result: a human knock that is undercut raises both
        // knocks and undercutsTaken.
        if (end.declared == WinType::Knock) AddHeldAtMost(knocks, 1);
        if (end.declared == WinType::Gin) AddHeldAtMost(gins, 1);
        if (end.declared == WinType::BigGin) AddHeldAtMost(bigGins, 1);
    }
    if (outcome.winType == WinType::Undercut)
        AddHeldAtMost(humanWon ? undercutsGiven : undercutsTaken, 1);
}

void RoundFigures::Add(const RoundFigures& other) {
    AddHeldAtMost(rounds, other.rounds);
    AddHeldAtMost(knocks, other.knocks);
    AddHeldAtMost(gins, other.gins);
    AddHeldAtMost(bigGins, other.bigGins);
    AddHeldAtMost(undercutsGiven, other.undercutsGiven);
    AddHeldAtMost(undercutsTaken, other.undercutsTaken);
    AddHeldAtMost(deadwood, other.deadwood);
}
