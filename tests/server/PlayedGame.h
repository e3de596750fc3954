#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "rules/BotPolicy.h"
#include "rules/Match.h"
#include "rules/Rng.h"
#include "rules/SeatView.h"

namespace played_game {

using Json = nlohmann::json;
using rules::Seat;

// A game played to its end on the rules alone, as the window plays it: the bot and every
// timed-out turn draw from the game's generator, the human plays a policy of its own with
// draws of its own, and every `timeoutEvery`-th turn of the human runs out. Each move that moves
// a card names it.
struct PlayedGame {
    Json moves = Json::array();
    std::int64_t coinChange = 0;
    // The index of the human's first discard, and a card the human did not hold then.
    std::size_t firstHumanDiscard = 0;
    std::string cardNotHeld;
    // False when a move was refused or the game ran past 2000 moves.
    bool ended = false;
};

inline PlayedGame Play(std::int32_t seed, bool playerStarts, rules::BotLevel bot, int timeoutEvery) {
    rules::MatchSetup setup;
    setup.seed = seed;
    setup.humanStarts = playerStarts;
    rules::MatchEvents events;
    rules::Match match = rules::StartMatch(setup, events);
    rules::Rng game = rules::Rng::ForGame(seed);
    rules::Rng human(static_cast<std::uint64_t>(seed) * 7 + 1);
    PlayedGame played;
    int humanTurns = 0;
    while (match.phase != GamePhase::GameEnded && played.moves.size() < 2000) {
        rules::Move move;
        bool timedOut = false;
        if (match.turn == Seat::Opponent) {
            move = rules::Choose(
                bot, rules::ViewOf(match, Seat::Opponent, rules::PlaysWithOpenInformation(bot)),
                game);
        } else if (++humanTurns % timeoutEvery == 0) {
            timedOut = true;
            move = rules::ChooseForTimedOutSeat(rules::ViewOf(match, Seat::Human, false), game);
        } else {
            move = rules::ChooseMedium(rules::ViewOf(match, Seat::Human, false), human);
        }
        Json recorded = {{"seat", move.seat == Seat::Human ? "human" : "bot"},
                         {"action", rules::MoveName(move.kind)}};
        if (move.kind == rules::MoveKind::Discard) {
            recorded["card"] = rules::FaceCode(move.card);
            if (move.seat == Seat::Human && played.cardNotHeld.empty()) {
                played.firstHumanDiscard = played.moves.size();
                played.cardNotHeld = rules::FaceCode(match.hands[1].Cards()[0]);
            }
        }
        if (timedOut) recorded["timedOut"] = true;
        if (!rules::Apply(match, move, events)) break;
        // The card drawn or discarded with a declaration, as the game's log shows it too.
        for (const rules::MatchEvent& event : events.Events())
            if (event.kind == rules::MatchEventKind::TookStock ||
                event.kind == rules::MatchEventKind::TookDiscard ||
                event.kind == rules::MatchEventKind::Knocked ||
                event.kind == rules::MatchEventKind::WentGin)
                recorded["card"] = rules::FaceCode(event.card);
        played.moves.push_back(recorded);
    }
    played.ended = match.phase == GamePhase::GameEnded;
    played.coinChange = match.roundEnd.outcome.coinChange;
    return played;
}

}  // namespace played_game
