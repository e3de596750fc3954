/*
 * Names moves for logs, maps win types to the moves that declare them, and looks a move up in a
 * list; LegalMoves and IsLegal build on the last two.
 */
#include "rules/Move.h"

namespace rules {

const char* MoveName(MoveKind kind) {
    switch (kind) {
        case MoveKind::Pass:
            return "pass";
        case MoveKind::TakeDiscard:
            return "take_discard";
        case MoveKind::TakeStock:
            return "take_stock";
        case MoveKind::Discard:
            return "discard";
        case MoveKind::Knock:
            return "knock";
        case MoveKind::Gin:
            return "gin";
        case MoveKind::BigGin:
            return "big_gin";
    }
    return "";
}

bool DeclarationOf(WinType type, MoveKind& out) {
    switch (type) {
        case WinType::Knock:
            out = MoveKind::Knock;
            return true;
        case WinType::Gin:
            out = MoveKind::Gin;
            return true;
        case WinType::BigGin:
            out = MoveKind::BigGin;
            return true;
        // No move declares an undercut, so `out` keeps its old value and the caller must check the
        // result.
        case WinType::Undercut:
            break;
    }
    return false;
}

bool MoveList::Contains(const Move& move) const {
    for (const Move& own : Moves()) {
        if (own.seat != move.seat || own.kind != move.kind) continue;
        // The card counts for a discard only, so a knock matches whatever card the move carries.
        if (own.kind != MoveKind::Discard || own.card == move.card) return true;
    }
    return false;
}

}  // namespace rules
