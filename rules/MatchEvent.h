#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rules/CardFace.h"
#include "rules/RoundScore.h"

namespace rules {

// What a move or a deal did, in the order it happened, for whoever shows or records a game.
enum class MatchEventKind : uint8_t {
    // A round was dealt; `value` is its seed (the deal order is rules::DealOrder of it).
    Dealt,
    Passed,
    // `card` went from the discard pile into `seat`'s hand.
    TookDiscard,
    // `card` went from the stock into `seat`'s hand.
    TookStock,
    // The stock ran out and took the discard pile back in the seeded order; `value` cards.
    Refilled,
    // `card` went from `seat`'s hand onto the discard pile.
    Discarded,
    // `seat` ended the round; `card` is the highest unmatched card it discarded (none for a
    // big gin).
    Knocked,
    WentGin,
    WentBigGin,
    // The defender `seat` laid `card` off onto the knocker's meld number `value`.
    LaidOff,
    // The round is scored (Match::outcome); `seat` is its winner, `value` its points.
    RoundScored,
    // The game is over; `seat` won the last round, `value` is its points before the end-of-game
    // bonuses (Match::result).
    GameOver,
};

struct MatchEvent {
    MatchEventKind kind = MatchEventKind::Dealt;
    Seat seat = Seat::Human;
    CardFace card;
    int32_t value = 0;
};

// The events of one Apply or deal, in fixed room: a knock gives the most (its own, ten
// layoffs at most, the score and the game's end).
struct MatchEvents {
    uint8_t count = 0;
    std::array<MatchEvent, 16> events{};

    void Clear() { count = 0; }
    void Add(const MatchEvent& event) { events[count++] = event; }
    std::span<const MatchEvent> Events() const { return {events.data(), count}; }
};

}  // namespace rules
