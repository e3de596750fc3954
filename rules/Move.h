#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "rules/CardFace.h"
#include "rules/RoundScore.h"

namespace rules {

// What a seat can do on its turn. The upcard offer takes Pass or TakeDiscard; a draw takes
// TakeStock or TakeDiscard; then Discard, or Knock, Gin or BigGin when the hand offers that
// (Knock and Gin discard the hand's highest unmatched card themselves).
enum class MoveKind : uint8_t { Pass, TakeDiscard, TakeStock, Discard, Knock, Gin, BigGin };

struct Move {
    Seat seat = Seat::Human;
    MoveKind kind = MoveKind::Pass;
    // The card to discard; read for Discard only.
    CardFace card;

    bool operator==(const Move&) const = default;
};

// "pass", "take_discard", "take_stock", "discard", "knock", "gin", "big_gin": the names the
// sim's move log uses.
const char* MoveName(MoveKind kind);
// The move as a declaration of that win type; none for Undercut.
bool DeclarationOf(WinType type, MoveKind& out);

// Room for every move a seat may have at once: ten discards and a declaration.
struct MoveList {
    uint8_t count = 0;
    std::array<Move, 16> moves{};

    void Add(const Move& move) { moves[count++] = move; }
    std::span<const Move> Moves() const { return {moves.data(), count}; }
    bool Contains(const Move& move) const;
};

}  // namespace rules
