#include "rules/RoundReplay.h"

#include "rules/Rng.h"
#include "rules/SeatView.h"

namespace rules {

namespace {

// The card a move's events moved: drawn, discarded, or discarded with a declaration.
std::optional<CardFace> CardMoved(const MatchEvents& events) {
    for (const MatchEvent& event : events.Events()) {
        switch (event.kind) {
            case MatchEventKind::TookDiscard:
            case MatchEventKind::TookStock:
            case MatchEventKind::Discarded:
            case MatchEventKind::Knocked:
            case MatchEventKind::WentGin:
                return event.card;
            default:
                break;
        }
    }
    return std::nullopt;
}

// The move the game itself chose at this point: the bot's, or the one played for a human
// whose time ran out; none for the human's own.
std::optional<Move> ChosenByTheGame(const Match& match, BotLevel bot, bool timedOut, Rng& rng) {
    if (match.turn == Seat::Opponent)
        return Choose(bot, ViewOf(match, Seat::Opponent, PlaysWithOpenInformation(bot)), rng);
    if (timedOut) return ChooseForTimedOutSeat(ViewOf(match, Seat::Human, false), rng);
    return std::nullopt;
}

// Why `recorded` cannot be the move at this point, before the rules are asked; empty when
// nothing speaks against it.
const char* RefusalOf(const Match& match, const RecordedMove& recorded,
                      const std::optional<Move>& chosen) {
    if (match.phase == GamePhase::GameEnded) return "the game is over";
    if (recorded.move.seat != match.turn) return "it is the other seat's turn";
    if (recorded.timedOut && recorded.move.seat != Seat::Human)
        return "only the human's turn times out";
    if (chosen && !(*chosen == recorded.move))
        return recorded.timedOut ? "the timed-out turn plays another move"
                                 : "the bot plays another move";
    return "";
}

}  // namespace

ReplayResult ReplayGame(const MatchSetup& setup, BotLevel bot,
                        std::span<const RecordedMove> moves) {
    MatchEvents events;
    Match match = StartMatch(setup, events);
    Rng rng = Rng::ForGame(setup.seed);
    ReplayResult result;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const RecordedMove& recorded = moves[i];
        result.failedAt = i;
        const bool playing = match.phase != GamePhase::GameEnded && recorded.move.seat == match.turn;
        const std::optional<Move> chosen =
            playing ? ChosenByTheGame(match, bot, recorded.timedOut, rng) : std::nullopt;
        if (const char* refusal = RefusalOf(match, recorded, chosen); *refusal != '\0') {
            result.reason = refusal;
            return result;
        }
        // Apply refuses, changing nothing, what the rules do not allow.
        if (!Apply(match, recorded.move, events)) {
            result.reason = "the move is not legal";
            return result;
        }
        const std::optional<CardFace> moved = CardMoved(events);
        if (recorded.card && !(moved && *moved == *recorded.card)) {
            result.reason = "the move moved another card than the log shows";
            return result;
        }
    }
    result.failedAt = moves.size();
    if (match.phase != GamePhase::GameEnded) {
        result.reason = "the moves end before the game does";
        return result;
    }
    result.ok = true;
    result.coinChange = match.roundEnd.outcome.coinChange;
    return result;
}

}  // namespace rules
