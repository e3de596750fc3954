#pragma once

#include <cstdint>
#include <vector>

#include "players/BotMedium.h"

class Card;
class Hand;

// The hard strength plays with open information: it reads the human's hand and the face-down
// top card of the stock. On top of the medium judgement it takes or blocks cards that would
// help the human, keeps such cards out of its discards, compares the two piles by the melded
// points each would bring, and ends the round only when its deadwood is below the human's or
// zero.
class BotHard : public BotMedium {
public:
    explicit BotHard(Deck* deck);

    using Player::Discard;
    // Ends the round only with less deadwood than the human (or none); otherwise discards a
    // waste card even when the hand could knock.
    void Discard() override;
    // The pile whose top brings more melded points; ties go to denying the human the stock
    // card, then to a card worth something to the bot, then to the lower card.
    ITakeCard* GetPile() override;
    // Removes every card that pairs with a free card of the hand or would raise the human's
    // melded points.
    void RemovePossibleWorthCards(std::vector<Card*>& cards) override;
    // Worth it to the bot (medium judgement), or else worth withholding from the human.
    bool IsItWorthCardForMe(Card* card, int32_t& possibleScore) override;

    // Own deadwood over the whole hand, before any discard, is below the human's, or zero.
    bool HasLowerDeadwoodThanOpponent();
    // cardOnAction = GetWasteCardToDiscard, then let go of it.
    void GetAndDiscardCard();
    // Removes every card that would raise the human's melded points.
    void RemoveWorthOpponentCards(std::vector<Card*>& cards);
    // Would adding `card` to the human's hand raise its melded points under either meld
    // search? The rules answer on the cards' faces; the human's hand is not touched.
    bool IsItWorthCardForOpponent(Card* card);

protected:
    // When every free card pairs or helps the human: those that only pair, else any.
    std::vector<Card*> WasteCardsWhenEveryCardIsWorthKeeping(
        const std::vector<Card*>& unmatched) override;

private:
    // The match controller's human hand; none without a controller.
    Hand* OpponentHand() const;
    // The stock's top card, read although it lies face down; none (logged) when empty.
    Card* TopOfStockPile() const;
    // The draw-phase choice between the two tops, in the order of its tie-breaks.
    ITakeCard* ChoosePile(Card* discardTop, Card* stockTop);
};
