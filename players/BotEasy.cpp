#include "players/BotEasy.h"

#include "engine/Log.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"

BotEasy::BotEasy(Deck* deck) : AIPlayer(deck) {
    engine::Log::Info("Play with Bot - Easy");
}

void BotEasy::PassOrTake() {
    if (Choices().Coin()) {
        TakeCard(discardPile);
        return;
    }
    ShowOpponentPassed();
    if (gameManager != nullptr) gameManager->OnPass();
}

void BotEasy::Discard() {
    // A hand that may end the round has pressed the knock button: the round end discards.
    if (HandCanEndRoundNow()) return;
    SetCardOnAction(GetRandomNotSequencedCard());
    ZoomOrDiscardCard();
}
