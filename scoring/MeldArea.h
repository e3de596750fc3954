#pragma once

#include <utility>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Routine.h"
#include "scoring/CardsArea.h"

namespace engine {
class CloneMap;
class GameObject;
}  // namespace engine
class Card;
class CardsSequence;
class DeadwoodArea;
class Layoff;
class RoundEndTimeline;

// A player's meld row on the round end screen. After a knock the knocker's meld row takes the
// defender's cards that fit its melds (the layoffs).
class MeldArea : public engine::Cloneable<MeldArea, CardsArea> {
public:
    // Each laid-off card with the meld card it goes next to, in the order they were planned.
    using LayoffPlan = std::vector<std::pair<Card*, Card*>>;

    MeldArea() = default;
    // A copy has planned nothing.
    MeldArea(const MeldArea& other) : Cloneable(other), layoffArea(other.layoffArea) {}

    // The staging row, found in the scene on creation when the scene set none.
    Layoff* layoffArea = nullptr;
    // Run once every laid-off card has been sent off; CalculateLayoff sets it to the deadwood
    // row's ReorderChildren.
    engine::CallbackList<> OnDeadwoodAnimationStarted;

    // Clears what the last round left in the row, then deals the cards.
    using CardsArea::AnimateCardToArea;
    engine::Routine AnimateCardToArea(std::vector<Card*> cardsToAnimate,
                                      engine::GameObject* startAnimPoint,
                                      RoundEndTimeline& timeline) override;

    // Plans which of `deadwood`'s cards fit this row's melds and flies them over.
    engine::Routine CalculateLayoff(DeadwoodArea* deadwood);
    engine::Routine CalculateLayoff(DeadwoodArea* deadwood, RoundEndTimeline& timeline);
    // Flies the cards of a plan made beforehand from `deadwood` into this row's melds.
    engine::Routine LayOff(LayoffPlan plan, DeadwoodArea* deadwood, RoundEndTimeline& timeline);
    // The rules' layoff plan for these melds and the defender's deadwood (highest rank first),
    // as card objects: each laid-off card with the meld card it goes next to.
    static LayoffPlan PlanLayoffs(const std::vector<const CardsSequence*>& melds,
                                  const std::vector<Card*>& candidates);
    // The distinct melds of the row's cards, in the order their first card stands in the row.
    std::vector<const CardsSequence*> GetSequences() const;
    // The same for a list of cards, in list order.
    static std::vector<const CardsSequence*> SequencesOf(const std::vector<Card*>& cards);
    // Each laid-off card goes out of the defender's row at once, pauses on the staging row and
    // joins the meld; 0.1 s between cards, 1.5 s after the last one is sent.
    engine::Routine AnimateLayoffCards(LayoffPlan cardsToLayoff, RoundEndTimeline& timeline);

    // The plan of the last CalculateLayoff (empty after a gin or before any layoff).
    const LayoffPlan& lastLayoff() const { return lastLayoff_; }
    void ForgetLayoff() { lastLayoff_.clear(); }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    // Destroys every object the last round left in the row (its cards have gone back to the
    // stock; the 52 cards themselves are never destroyed).
    void ClearOldGaps();
    void SendLayoffCard(Card* card, Card* fittedCard, int cardIndex);
    engine::GameObject* CreatePlaceholder(const Card& card, int index);
    void JoinMeld(Card* card, Card* fittedCard, engine::GameObject* placeholder);

    LayoffPlan lastLayoff_;
};
