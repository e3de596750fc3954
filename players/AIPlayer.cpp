#include "players/AIPlayer.h"

#include "engine/GameObject.h"
#include "rules/Card.h"
#include "rules/Constants.h"
#include "rules/Hand.h"
#include "rules/Randomizer.h"
#include "scoring/Deadwood.h"
#include "scoring/PlayerUI.h"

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
        if (GameIsRunning()) DiscardSelectedCard();
    });
}

bool AIPlayer::HandCanEndRoundNow() {
    if (myHand == nullptr) return false;
    Deadwood* deadwood = myHand->gameObject().GetComponent<Deadwood>();
    return deadwood != nullptr && deadwood->PlayerCanWinNow();
}
