#pragma once

#include "rules/Move.h"
#include "rules/SeatView.h"

// The smart-touch player's choices as a policy over its seat's view, for games played on the
// match alone: what SmartTouchHuman does with its touches on the table. It takes the upcard or
// the discard when that raises its melded points (else passes, or draws from the stock),
// declares whenever the hand offers it, and otherwise discards its highest unmatched card that
// may go (equal ranks in suit order), or the highest card of all that may go.
rules::Move ChooseLikeSmartTouch(const rules::SeatView& view);
