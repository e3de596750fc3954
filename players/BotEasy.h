#pragma once

#include "players/AIPlayer.h"

// The easy strength: takes the upcard at 50 %, draws from either pile at 50 % and discards a
// random unmatched card (never the card it has just taken from the discard pile). It ends the
// round whenever its hand allows.
class BotEasy : public AIPlayer {
public:
    explicit BotEasy(Deck* deck);

    using Player::Discard;
    void PassOrTake() override;
    void Discard() override;
};
