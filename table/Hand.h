#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Vector3.h"
#include "rules/Enumerations.h"
#include "rules/Melds.h"
#include "table/CardsSequence.h"
#include "table/Constants.h"
#include "table/DropZone.h"
#include "table/IResettable.h"

namespace engine {
class CloneMap;
class RectTransform;
class Transform;
}  // namespace engine

class Card;
class CardStock;
class DeadwoodCounter;
class MatchReferee;
class Player;

// A player's hand: a container whose card children are the fan from left to right. After every
// change the hand asks the rules for its melds (the fixed greedy procedure of rules/Melds.h:
// runs first or sets first, whichever melds more points, runs on a tie), marks them and gathers
// them at one end.
//
// The fan: each card turned a little less than its left neighbour and lowered towards both
// ends; melded cards gathered at one side, set closer together (0.7 of a slot), a little
// smaller (0.95) and shifted down (or up). Positions are local to the hand, angles in degrees.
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
    SequenceVerticalPosition sequenceVerticalPosition = SequenceVerticalPosition::Down;
    // True from the end of the deal until the hand is locked or reset; until then the finder
    // and the sorting leave the hand alone.
    bool gameIsStarted = false;
    // The opponent's hand, set on the scene object: cards adopted here lie face down.
    bool isBot = false;

    // --- Layout fields -----------------------------------------------------------------------

    // Run after every re-layout; the deadwood counter recounts here.
    engine::CallbackList<> OnCardsPositionRefreshCB;
    // The owner; Player::SitAt sets both sides.
    Player* playerOfThisHand() const { return playerOfThisHand_; }
    void SetPlayerOfThisHand(Player* player);
    // Width of the hand's rectangle, read when the hand is first enabled.
    float handWidth = 0.0f;
    // Position factor of the card placed last by ReorderChildren.
    float scaleFactor = 0.0f;
    engine::RectTransform* handRect = nullptr;
    // The deadwood counter on the same object, taken when the hand is first enabled.
    DeadwoodCounter* deadwood = nullptr;
    // Duration of every re-layout animation; -1 means the quick time.
    float cardFitSpeed = Constants::QUICK_ANIM_TIME;
    // Horizontal step and angle step between neighbouring cards, and the first card's angle.
    float spacePerCard = 0.0f;
    float twistPerCard = 0.0f;
    float startTwist = 15.0f;

    // Re-finds the melds of the hand's cards and gathers them at their end of the fan.
    void AutomaticFindSequences();
    // Replace the hand's melds by those found among `cards` (runs then sets, or sets then
    // runs) and return their points. Bots also call these on the hand plus one pile card.
    int32_t FindSequencesByColorFirst(const std::vector<Card*>& cards);
    int32_t FindSequencesByValueFirst(const std::vector<Card*>& cards);

    int32_t GetSequencesScore() const;
    // The hand's cards in no meld, highest rank first; equal ranks in suit order.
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

    // --- Adopting and releasing (DropZone) ---------------------------------------------------

    // Into the slot for an arriving card, then sorted, then shown face up (face down in a
    // bot's hand).
    void AssignNewChild(Card* child) override;
    // At child index `cardOrder` (a card returning from a drag), then the melds are re-found.
    void AssignNewChild(Card* child, int cardOrder) override;
    // Released to `newParent`; the fan keeps a slot for it while it is dragged.
    void UnparentChild(Card* child, engine::GameObject* newParent) override;
    // Dropping a card on a hand does nothing: it flies back to its slot.
    void OnDrop(const engine::PointerEventData& eventData) override;
    using DropZone::OnDrop;

    // Not started, locked, no melds, fan parameters for ten cards.
    void ResetState() override;
    void RegisterResetable() override;

    // --- Layout ------------------------------------------------------------------------------

    // The child card's face: down in a bot's hand, up otherwise.
    virtual void ShowCard(Card* child);
    // 0.95 for a melded card, else 1.
    virtual float GetScaleFactor(bool isSequencedCard) const;
    // 0.7 for a melded card, else 1.
    virtual float GetPositionFactor(bool isSequencedCard) const;
    // What a card's height loses: 0 unmelded; melded 35 (Down), or -70 / -52.5 (Up, on the
    // Left / Right).
    virtual float GetVerticalOffset(bool isSequencedCard) const;
    // The child index for an arriving card: the end without melds, else before the meld block
    // on the Right (at the last melded card on the Left).
    virtual int GetLastAvailableBeforeSequencesPosition();

    // 30 degrees of fan.
    float GetFanAngle() const { return 30.0f; }
    // spacePerCard, twistPerCard and startTwist for `startSize` unmelded cards (0: count the
    // children that are not melded cards) plus the melds at 0.7 of a slot each.
    void CalculateSpaceAndRotationParameters(int startSize);
    float CalculateCardTwist(int normalCards, int sequencedCards, float positionFactor) const;
    static float CalculateCardHeight(float cardAngle, int cardIndex);
    bool IsThisCardIsInAnySequence(const engine::Transform& cardTransform) const;

    // Lays all children out as the fan (the drag's placeholder takes a slot like a card), then
    // runs OnCardsPositionRefreshCB.
    virtual void ReorderChildren();
    // World point and angle (out) where a card arriving in this hand flies to.
    engine::Vector3 GetNextAvailablePosition(float& cardRotation);

    // The hand's re-layout on / off the dragged card's placeholder moves.
    void RegisterReorderAction(Card* child);
    void UnregisterReorderAction(Card* child);

    // Not started and touches off (end of a game).
    void LockHand();
    // Started, touches on, sorted, melds found (end of the deal).
    void UnlockHand();
    // Selects the card with that id without the phase checks (replays, bots); none: nothing.
    void ZoomCard(int32_t gameActionParameter);
    // The first card with that id in `thisHandCards`, or in the hand when none is given.
    Card* GetCardFromHand(int32_t cardID, const std::vector<Card*>* thisHandCards = nullptr) const;
    // Each card of the list, in list order, becomes the last child (cards of other containers
    // stay put); any other children end up before them.
    void SyncCardPostion(const std::vector<Card*>& cards);
    void SyncAndReorderCards(const std::vector<Card*>& cards);
    // The cards with these ids in this order (an id not in the hand is logged and skipped),
    // melds re-found, then `cardAction`.
    void ReorderCards(const std::vector<int32_t>& handCardsState,
                      const std::function<void()>& cardAction = {});
    // The counter's card-by-card points animation with touches off; `onCompleteCallback`
    // then the unlock run when it has shown the last card.
    void RunDeadwoodScoreAnimation(std::function<void()> onCompleteCallback);
    void StopDeadwoodScoreAnimation();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The rules' melds of handCards_ become the hand's melds.
    void FindBestSequences();
    int32_t FindSequencesOnePass(const std::vector<Card*>& cards, rules::MeldPass pass);
    void CollectFaces(const std::vector<Card*>& cards);
    // The melds of split_ as meld objects over `cards` (the list split_ was found in), marked
    // with their colours; the hand's earlier melds are dissolved first.
    void MakeSequences(const std::vector<Card*>& cards);
    void SortCardsByValue();
    void SortCardsByColor();
    // Puts the melds of `first` before the others (stable) and returns their cards in order.
    std::vector<Card*> SortSequences(TypeOfSequence first);
    // SortDeckBySequences on the hand's cards, given in child order.
    void GatherSequences(const std::vector<Card*>& handCards);
    // Each card, in list order, becomes the last child; cards of other containers stay put.
    void SyncChildrenOrder(const std::vector<Card*>& cards);
    bool ChildrenEndWith(const std::vector<Card*>& cards) const;
    // The melded cards among the children.
    int CountSequencedChildren() const;
    void SetFanParameters(int unmeldedCards, int meldedCards);
    // layoutCards_ = the Card of each child (none for other children); `known` are cards
    // known to end the children, in order, so they need no look-up.
    void CollectLayoutCards(const std::vector<Card*>* known);
    // Everything of the hand that enters a card's place in the fan, besides the card.
    struct FanSettings {
        float positionFactor[2] = {};  // [0] unmelded, [1] melded
        float cardScale[2] = {};
        float verticalOffset[2] = {};
        engine::Vector3 handScale{};
        float time = 0.0f;
        float spacePerCard = 0.0f;
        float twistPerCard = 0.0f;
        float startTwist = 0.0f;
        bool operator==(const FanSettings&) const = default;
    };
    FanSettings CurrentFanSettings() const;
    void LayOutChildren(const FanSettings& fan);
    // The hooks onto the stock's deal and the controller's game end, made once.
    void SubscribeToTable();
    void UnsubscribeFromTable();

    Player* playerOfThisHand_ = nullptr;
    // The stock's deal unlocks this hand and the controller's game end locks it; followed
    // while both live.
    engine::Subscription stockDealt_;
    engine::Subscription gameFinished_;

    // Buffers of the finder, kept so that a search allocates nothing but its melds once
    // warmed up.
    std::vector<Card*> handCards_;
    std::vector<Card*> searchCards_;
    std::vector<CardFace> faces_;
    std::vector<Card*> meldCards_;
    rules::MeldSplit split_;
    std::vector<Card*> orderedCards_;
    std::vector<Card*> layoutCards_;
    // What the last layout asked of the card at each child index. While the card and its
    // layout epoch are the same and the values too, the request stands and is not repeated:
    // the finder lays the hand out after every move, mostly without changing anything.
    struct LayoutRequest {
        const Card* card = nullptr;
        uint64_t epoch = 0;
        engine::Vector3 position{};
        engine::Vector3 rotation{};
        engine::Vector3 scale{};
    };
    std::vector<LayoutRequest> layoutRequests_;
    // Draggable::latestLayoutEpoch() when this hand last finished a layout: while it is the
    // same, no card's epoch can have changed either.
    uint64_t layoutEpochSeen_ = 0;
    // The last layout: its settings, which children held melded cards, and the cards.
    FanSettings lastFan_;
    uint64_t lastMeldMask_ = 0;
    std::vector<Card*> lastLayoutCards_;
    const std::vector<Card*>* knownChildCards_ = nullptr;
};
