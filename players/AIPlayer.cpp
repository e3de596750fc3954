/*
 * Gives a bot its random look and its way of letting go of a card: the strengths set cardOnAction
 * first, then call ZoomOrDiscardCard, which discards now or through a delayed callback.
 */
#include "players/AIPlayer.h"

#include "engine/GameObject.h"
#include "match/Randomizer.h"
#include "scoring/Deadwood.h"
#include "scoring/PlayerUI.h"
#include "table/Card.h"
#include "table/Constants.h"
#include "table/Hand.h"

AIPlayer::AIPlayer(Deck* deck) : BotPlayer(deck) {
    SetAvatarID(Randomizer::GetRandomNumber(0, Constants::MAX_AVATAR_ID));
    SetPlayerAvatar(avatarID());
    SetName(Randomizer::GetRandomName());
}

void AIPlayer::ZoomOrDiscardCard() {
    if (Randomizer::GetRandomDecision()) {
        DiscardSelectedCard();
        return;
    }
    if (Card* card = cardOnAction()) card->ZoomCard(true);
    RunLater(kZoomedDiscardDelay, [this] {
        // The game can end during the delay, so its state is tested when the callback runs.
        if (GameIsRunning()) DiscardSelectedCard();
    });
}

bool AIPlayer::HandCanEndRoundNow() {
    if (myHand == nullptr) return false;
    Deadwood* deadwood = myHand->gameObject().GetComponent<Deadwood>();
    return deadwood != nullptr && deadwood->PlayerCanWinNow();
}
