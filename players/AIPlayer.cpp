/*
 * Picks how a computer seat lets its chosen card go, at once or after a short lift, and asks the
 * hand's Deadwood whether the round may end.
 */
#include "players/AIPlayer.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scoring/Deadwood.h"
#include "scoring/PlayerUI.h"
#include "table/Card.h"
#include "table/Constants.h"
#include "table/Hand.h"

AIPlayer::AIPlayer(Deck* deck) : BotPlayer(deck) {}

void AIPlayer::ZoomOrDiscardCard() {
    engine::Scene* scene = this->scene();
    if (scene == nullptr || scene->random().Decision()) {
        DiscardSelectedCard();
        return;
    }
    if (Card* card = cardOnAction()) card->ZoomCard(true);
    RunLater(kZoomedDiscardDelay, [this] {
        // The game may stop during the delay, so this is asked when the timer fires.
        if (GameIsRunning()) DiscardSelectedCard();
    });
}

bool AIPlayer::HandCanEndRoundNow() {
    if (myHand == nullptr) return false;
    Deadwood* deadwood = myHand->gameObject().GetComponent<Deadwood>();
    return deadwood != nullptr && deadwood->PlayerCanWinNow();
}
