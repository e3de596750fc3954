#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "rules/CardsSequence.h"
#include "rules/Enumerations.h"
#include "rules/IResettable.h"
#include "table/DropZone.h"

class Card;

// A player's hand: a container whose card children are the fan from left to right. After every
// change the hand finds its own melds with a fixed greedy procedure (runs first or sets first,
// whichever melds more points, runs on a tie), marks them and gathers them at one end.
class Hand : public engine::Cloneable<Hand, DropZone>, public IResettable {
public:
    // The neighbour test of a meld search: may `card` follow `previousCard` in one meld?
    // A plain function, as the finder calls it for every pair of neighbours.
    using SequenceValidationCondition = bool (*)(const Card* previousCard, const Card* card);

    Hand() = default;
    // A copy takes the settings; melds belong to the cards of the original.
    Hand(const Hand& other);
    ~Hand() override;

    // The current melds, in the order found. Each card of a meld points at it, so the hand
    // owns them and drops them only through KillSequences or its own reset.
    std::vector<std::unique_ptr<CardsSequence>> sequencesList;
    SortingMethod sortingMethod = SortingMethod::Values;
    SequenceHorizontalPosition sequenceHorizontalPosition = SequenceHorizontalPosition::Right;
    SequnceVerticalPosition sequenceVerticalPosition = SequnceVerticalPosition::Down;
    // True from the end of the deal until the hand is locked or reset; until then the finder
    // and the sorting leave the hand alone.
    bool gameIsStarted = false;
    // The opponent's hand, set on the scene object.
    bool isBot = false;

    // Re-finds the melds of the hand's cards and gathers them at their end of the fan.
    void AutomaticFindSequences();
    // Replace the hand's melds by those found among `cards` (runs then sets, or sets then
    // runs) and return their points. Bots also call these on the hand plus one pile card.
    int32_t FindSequencesByColorFirst(const std::vector<Card*>& cards);
    int32_t FindSequencesByValueFirst(const std::vector<Card*>& cards);

    int32_t GetSequencesScore() const;
    // The hand's cards in no meld, highest rank first; equal ranks keep child order.
    std::vector<Card*> GetNotSequencedCards() const;
    // The hand's cards in a meld, in child order.
    std::vector<Card*> GetSequencedCards() const;
    // The points of the cards in no meld.
    int32_t GetDeadwoodScore() const;

    void ChangeSortingType(SortingMethod method);
    void SortCards();
    // Gives the children the order: free cards in their order, then the melds meld by meld
    // (the other way round with melds on the left), and lays the fan out again.
    void SortDeckBySequences();

    // Same suit and the next rank up (ace low, no wrap after the king).
    static bool IsValidElementOfRunSequence(const Card* prevCard, const Card* card);
    // Same rank.
    static bool IsValidElementOfSetSequence(const Card* prevCard, const Card* card);

    // Not started, locked, no melds.
    void ResetState() override;
    void RegisterResetable() override;

    // Places the children as a fan. The layout itself comes with the table presentation; the
    // order of the children already is the order of the fan.
    virtual void ReorderChildren();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SearchForRunSequences(std::vector<Card*>& cards);
    void SearchForSetSequences(std::vector<Card*>& cards);
    void SearchForSequences(SequenceValidationCondition condition, std::vector<Card*>& cards,
                            TypeOfSequence type);
    void TryAddNewCardsToRemove(TypeOfSequence type);
    CardsSequence* CheckIfIsItValidSequence(TypeOfSequence type);
    void RemoveDuplicateCardsFromSequence(std::vector<Card*>& candidate) const;
    static bool CardsAreInCorrectOrder(const Card* first, const Card* second);
    void SortCardsByValue();
    void SortCardsByColor();
    // Puts the melds of `first` before the others (stable) and returns their cards in order.
    std::vector<Card*> SortSequences(TypeOfSequence first);
    bool IsOwnSequence(const CardsSequence* sequence) const;
    // SortDeckBySequences on the hand's cards, given in child order.
    void GatherSequences(const std::vector<Card*>& handCards);
    // Each card, in list order, becomes the last child; cards of other containers stay put.
    void SyncChildrenOrder(const std::vector<Card*>& cards);
    bool ChildrenEndWith(const std::vector<Card*>& cards) const;

    // Buffers of the finder, kept so that a search allocates nothing once warmed up.
    std::vector<Card*> handCards_;
    std::vector<Card*> searchCards_;
    std::vector<Card*> candidate_;
    std::vector<Card*> cardsToRemove_;
    std::vector<Card*> orderedCards_;
};
