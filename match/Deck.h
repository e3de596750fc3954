#pragma once

#include <cstdint>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/input/EventHandlers.h"
#include "match/ITakeCard.h"
#include "table/CardStock.h"
#include "table/CardTemplates.h"

namespace engine {
class Text;
}

class Card;
class DiscardPile;
class PileReferee;
class Hand;

// The stock pile. It owns the table's 52 card objects (made once, on creation, as its
// children), puts them into the seeded order of each round and deals them; during play it
// gives its top card to the seat that draws, shows how many cards it holds, and takes the
// discard pile back as its new stock when it runs out.
//
// The stock's cards are the Deck object's direct children that carry a Card, bottom to top:
// the last child is the top card. Dealing takes cards from the bottom (cardsPool position 0
// upwards), drawing from the top.
class Deck : public engine::Cloneable<Deck>,
             public ITakeCard,
             public CardStock,
             public engine::IPointerDownHandler {
public:
    // The templates the pool is made from, in load order.
    std::vector<CardTemplates::Template> cardTemplates;
    // One card object per template. Its order is the current deal order: position 0 is dealt
    // first.
    std::vector<Card*> cardsPool;
    // Found in the scene on creation.
    DiscardPile* discardPile = nullptr;
    // The match the taps and the refill answer to (the scene's controller).
    PileReferee* referee = nullptr;
    // True during the half-second cool-down after a tap on either pile.
    bool lockTakeCard = false;
    // The count label: the first text label among the children of the stock's parent.
    engine::Text* cardsOnDeckText = nullptr;
    // Once per finished deal. The match controller starts the round from here, the hands
    // unlock.
    engine::CallbackList<> OnCardDealtCB;
    // When the stock starts taking back the discard pile: the cards in their new order,
    // bottom to top.
    engine::CallbackList<const std::vector<Card*>&> OnStockRefillCB;

    // ITakeCard: the top card flies to `hand`; a taken last card refills the stock at once.
    Card* TakeCard(Hand* hand) override;
    // New round: the pool in the seeded order of `randomSeed`, every card back in the stock.
    void ResetState(int32_t randomSeed);
    // Deals ten cards to each hand of `handsToDeal` in turn and the next card face up to the
    // discard pile, from `deck` or, when that is none, from cardsPool.
    void DealCards(std::vector<Hand*> handsToDeal, const std::vector<Card*>* deck = nullptr);
    // Redraw: the cards lying in the stock now, in the seeded order of `gameRandomSeed`,
    // restacked and dealt to `handsToDeal`. Returns that deal order.
    std::vector<Card*> PrepareDeckToReorder(int32_t gameRandomSeed, std::vector<Hand*> handsToDeal);
    // A free shuffle of the pool (no rule of the game uses it).
    void ShuffleCards();
    // The stock and its cards disappear until the next deal.
    void TurnOffDeck();
    // lockTakeCard for LOCK_HAND_TIME seconds.
    void RunLockCooldown();
    // The number of cards in the stock, or an empty label when there are none.
    void RefreshCardsCountText() override;
    // CardStock: this object, and OnCardDealtCB.
    engine::GameObject& StockObject() override { return gameObject(); }
    engine::CallbackList<>& CardDealtList() override { return OnCardDealtCB; }
    // The disabled tint (fade) or the normal colour on every card in the stock.
    void FadeDeckCards(bool fade);
    // A scale shake of the stock's parent, pointing the player at it.
    void Shake();
    // The stock's cards, bottom to top.
    std::vector<Card*> GetCardsFromDeck() const;

    // A press on the stock draws its top card for the human in a drawing phase.
    void OnPointerDown(const engine::PointerEventData& eventData) override;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void PrepareObjectsPool();
    std::vector<Card*> ShuffleFromSeed(int32_t seed, const std::vector<Card*>& cards);
    std::vector<Card*> SortCardsByIDArray(const std::vector<int32_t>& idsArray,
                                          const std::vector<Card*>& cards);
    void BackCardsToInitialState();
    engine::Routine DealingRoutine(std::vector<Hand*> handsToDeal, std::vector<Card*> cards);
    void PutLastCardToDiscardPile(size_t index, const std::vector<Card*>& cards);
    void CheckIfDeckIsEmpty();
    int GetRemainingCardsNumber() const;
    void ReturnDiscardedCardsToDeck();
    void RegisterCallbackOnLastCardInDeck(Card* card);
    void UnlockHand();
    void FindSceneObjects();

    // A deal has been started; the first-enabled step then leaves the stock on.
    bool dealStarted_ = false;
    engine::RoutineHandle dealing_;
};
