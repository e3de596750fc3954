#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace engine {
class CloneMap;
class GameObject;
}  // namespace engine
class Card;
class RoundEndTimeline;

// A horizontal row of cards on the round end screen. Cards are dealt into it one by one, each
// overlapping the previous one by CARD_SPACE_GAP, with a gap (a copy of the "Score" template)
// between two melds. The row's children are its cards and gaps, left to right.
class CardsArea : public engine::Cloneable<CardsArea> {
public:
    CardsArea() = default;
    // A copy is an empty row: the objects listed belong to the original.
    CardsArea(const CardsArea& other) : Cloneable(other) {}

    // The row's objects in the order they were dealt, gaps included. Only compared against the
    // row's children, never followed on their own: a gap may be gone by now.
    std::vector<engine::GameObject*> properChildrenOrder;

    // The scene point of slot `childNo`, for an object `cardSize` wide, with `totalOffset` the
    // extra width of the wider objects before it.
    engine::Vector3 CalculateCardPos(int childNo, float cardSize, float totalOffset) const;

    // Deals the cards into the row from `startAnimPoint`, 0.1 s apart, and ends 0.1 s after the
    // last one was sent (its flight goes on for its own 0.3 s).
    engine::Routine AnimateCardToArea(std::vector<Card*> cardsToAnimate,
                                      engine::GameObject* startAnimPoint);
    // The same on a schedule shared with the routine that runs this one.
    virtual engine::Routine AnimateCardToArea(std::vector<Card*> cardsToAnimate,
                                              engine::GameObject* startAnimPoint,
                                              RoundEndTimeline& timeline);

    // The listed objects that are still in the row, each moved to the end in list order.
    void SetChildrenCorrectOrder();
    // A gap at slot `childID`: a "Score" copy; `totalOffset` grows by its width beyond a card's.
    engine::GameObject* SpawnGap(int childID, float& totalOffset);
    // Every child slides in 0.25 s to its slot, so removed objects leave no hole.
    void ReorderChildren();
    virtual void CardAnimationFinished(Card* card);
    // The cards among the row's descendants, in scene order.
    std::vector<Card*> GetMyCards() const;

    // The width of a row object: its rectangle's, or a card's when it has none.
    static float WidthOf(const engine::GameObject& object);

protected:
    // Deals one card to slot `cardIndex`, flying from `startAnimPoint`.
    void DealCardToSlot(Card* card, int cardIndex, float totalOffset,
                        engine::GameObject* startAnimPoint);
};
