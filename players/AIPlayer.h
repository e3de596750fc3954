#pragma once

#include "players/BotPlayer.h"

// A computer opponent: it draws a random look on creation and lets go of its card either at
// once or after showing it lifted for a moment.
class AIPlayer : public BotPlayer {
public:
    // Lifted candidates are discarded this long after they were raised.
    static constexpr float kZoomedDiscardDelay = 0.45f;

    // A random avatar (0 to MAX_AVATAR_ID - 1) shown on the panel and a random nickname.
    explicit AIPlayer(Deck* deck);

    // Discards cardOnAction at once, or (at 50 %) lifts it in the hand first and discards it
    // kZoomedDiscardDelay later.
    void ZoomOrDiscardCard();

protected:
    // Asks the hand's deadwood counter whether the round may end now; when it may, the
    // counter has pressed the knock button and the round end makes the discard.
    bool HandCanEndRoundNow();
};
