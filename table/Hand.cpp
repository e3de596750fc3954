/*
 * Turns the cards of a container into a fanned hand whose melds are found, marked and gathered at
 * one end. A change to the cards follows one path: the cards are read in child order, the rules
 * split them into melds, the children are put in order, and the fan is laid out, ending in the
 * refresh callback. gameIsStarted gates the search and the sorting, so until the deal ends cards
 * are adopted without either. The inSequence mark on a card is the shared state that layout,
 * scores and the choice of a slot all read. The layout remembers its last requests and skips those
 * that still stand.
 */
#include "table/Hand.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "rules/Melds.h"
#include "table/Card.h"
#include "table/CardStock.h"
#include "table/CardsExtensions.h"
#include "table/Constants.h"
#include "table/DeadwoodCounter.h"
#include "table/MatchReferee.h"
#include "table/ResettableRegistry.h"

namespace {

// The child index that loses no height. CalculateCardHeight and GetNextAvailablePosition both
// measure from it, so a card's flight target follows the same curve as the fan. With ten unmelded
// cards at 3 degrees each, the card at index 5 also stands upright: 15 - 5 * 3 = 0.
constexpr int kFanMiddleIndex = 5;

}  // namespace

// The subscriptions, the owner, the melds, the refresh callbacks and the layout records are left
// at their defaults. handRect and deadwood still point at the original's components until
// RemapReferences has run.
Hand::Hand(const Hand& other)
    : engine::Cloneable<Hand, DropZone>(other),
      IResettable(other),
      sortingMethod(other.sortingMethod),
      sequenceHorizontalPosition(other.sequenceHorizontalPosition),
      sequenceVerticalPosition(other.sequenceVerticalPosition),
      gameIsStarted(other.gameIsStarted),
      isBot(other.isBot),
      handWidth(other.handWidth),
      handRect(other.handRect),
      deadwood(other.deadwood),
      cardFitSpeed(other.cardFitSpeed),
      spacePerCard(other.spacePerCard),
      twistPerCard(other.twistPerCard),
      startTwist(other.startTwist) {}

Hand::~Hand() = default;

// Second half of copying: swaps the component pointers taken over from the original for their
// counterparts in the map. A null deadwood stays null, as the cast of a null pointer gives null.
void Hand::RemapReferences(const engine::CloneMap& map) {
    DropZone::RemapReferences(map);
    handRect = map.Get(handRect);
    // The counter is remapped through the component it is part of.
    if (auto* counter = dynamic_cast<engine::Component*>(deadwood))
        deadwood = dynamic_cast<DeadwoodCounter*>(map.Get(counter));
}

void Hand::Awake() {
    DropZone::Awake();
    // Replaces whatever speed a copy took over from its original.
    cardFitSpeed = Constants::QUICK_ANIM_TIME;
    RegisterResetable();
    SubscribeToTable();
}

void Hand::OnEnable() {
    // The stock may have been made after this hand.
    SubscribeToTable();
}

void Hand::Start() {
    deadwood = gameObject().GetComponent<DeadwoodCounter>();
    handRect = gameObject().GetComponent<engine::RectTransform>();
    // The width has to be known before ResetState, which divides it into slots. Without a
    // rectangle it is 0, so the step between cards is 0 too and they share one x position.
    handWidth = handRect != nullptr ? handRect->size().x : 0.0f;
    // The hand waits, locked and empty of melds, until the deal has ended.
    ResetState();
}

// The subscriptions and the registry hold this hand's address, so both are released before it goes
// away. The melds go through KillSequences because the cards point at them.
void Hand::OnDestroy() {
    UnsubscribeFromTable();
    ResettableRegistry::Unregister(this);
    CardsExtensions::KillSequences(sequencesList);
}

// May be called any number of times: a hook that is active is left as it is. The two are tested
// separately, so a stock that is found while the referee is not still gets its hook, and the other
// one is tried again at the next enable.
void Hand::SubscribeToTable() {
    if (!stockDealt_.active())
        if (CardStock* pile = StockPile())
            stockDealt_ = pile->CardDealtList().Subscribe([this] { UnlockHand(); });
    if (!gameFinished_.active())
        if (MatchReferee* match = Referee())
            gameFinished_ = match->GameFinishedList().Subscribe([this] { LockHand(); });
}

void Hand::UnsubscribeFromTable() {
    stockDealt_.Cancel();
    gameFinished_.Cancel();
}

void Hand::RegisterResetable() {
    ResettableRegistry::Register(scene(), this);
}

void Hand::ResetState() {
    gameIsStarted = false;
    LockZone();
    // The melds are dissolved before the fan is measured, because the measurement counts melded
    // children.
    CardsExtensions::KillSequences(sequencesList);
    CalculateSpaceAndRotationParameters(Constants::CARDS_IN_START_HAND);
}

void Hand::SetPlayerOfThisHand(Player* player) {
    playerOfThisHand_ = player;
}

// ---- adopting and releasing ---------------------------------------------------------------

void Hand::AssignNewChild(Card* child) {
    if (child == nullptr) return;
    // The slot is worked out before the card is adopted, so the arriving card is not counted
    // itself. During the deal neither the search nor the sort acts, and the card simply keeps this
    // slot.
    AssignNewChild(child, GetLastAvailableBeforeSequencesPosition());
    SortCards();
    ShowCard(child);
}

void Hand::AssignNewChild(Card* child, int cardOrder) {
    if (child == nullptr) return;
    DropZone::AssignNewChild(child);
    // The index counts among this hand's children, so it is set after the base class has adopted
    // the card. A negative order puts the card first.
    child->transform().SetSiblingIndex(std::max(cardOrder, 0));
    AutomaticFindSequences();
}

void Hand::UnparentChild(Card* child, engine::GameObject* newParent) {
    if (child == nullptr) return;
    DropZone::UnparentChild(child, newParent);
    // While the card is dragged, its placeholder's moves now lay this hand out again.
    RegisterReorderAction(child);
    AutomaticFindSequences();
}

void Hand::OnDrop(const engine::PointerEventData&) {}

void Hand::RegisterReorderAction(Card* child) {
    if (child == nullptr) return;
    const engine::CallbackKey key{this, "ReorderChildren"};
    // Removing the key before adding it keeps one hook per hand on a card that is picked up
    // repeatedly; without this each pick-up could add another layout per move.
    child->OnPlaceHolderChangePos.Remove(key);
    child->OnPlaceHolderChangePos.Add([this] { ReorderChildren(); }, key);
}

void Hand::UnregisterReorderAction(Card* child) {
    if (child != nullptr) child->OnPlaceHolderChangePos.Remove({this, "ReorderChildren"});
}

// ---- layout -------------------------------------------------------------------------------

void Hand::ShowCard(Card* child) {
    if (child != nullptr) child->SetIsReversed(isBot);
}

float Hand::GetScaleFactor(bool isSequencedCard) const {
    return isSequencedCard ? Constants::SEQUENCED_CARDS_SCALE_FACTOR : 1.0f;
}

float Hand::GetPositionFactor(bool isSequencedCard) const {
    return isSequencedCard ? Constants::SEQUENCED_POSITION_FACTOR : 1.0f;
}

float Hand::GetVerticalOffset(bool isSequencedCard) const {
    if (!isSequencedCard) return 0.0f;
    const auto offset = static_cast<float>(Constants::SEQUENCE_VERTICAL_OFFSET);
    if (sequenceVerticalPosition == SequenceVerticalPosition::Down) return offset;
    return sequenceHorizontalPosition == SequenceHorizontalPosition::Left ? -2.0f * offset
                                                                          : -1.5f * offset;
}

int Hand::GetLastAvailableBeforeSequencesPosition() {
    const auto& children = transform().children();
    // One pass notes both ends of the melded block. With free cards at 0 to 6 and melds at 7 to 9,
    // a hand with its melds on the Right returns 7, so the new card lands just before the block.
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        if (!IsThisCardIsInAnySequence(*children[static_cast<size_t>(i)])) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return static_cast<int>(children.size());
    return sequenceHorizontalPosition == SequenceHorizontalPosition::Right ? first : last;
}

// A child without a Card, such as a drag's placeholder, answers false and is therefore treated as
// unmelded.
bool Hand::IsThisCardIsInAnySequence(const engine::Transform& cardTransform) const {
    const Card* card = CardOf(cardTransform.gameObject());
    return card != nullptr && card->inSequence() != nullptr;
}

int Hand::CountSequencedChildren() const {
    int count = 0;
    for (const engine::Transform* child : transform().children())
        if (IsThisCardIsInAnySequence(*child)) ++count;
    return count;
}

void Hand::CalculateSpaceAndRotationParameters(int startSize) {
    const int melded = CountSequencedChildren();
    // Children that are no cards (a drag's placeholder) take a slot like an unmelded card.
    SetFanParameters(startSize == 0 ? transform().childCount() - melded : startSize, melded);
}

// Shares the width and the angle out among slots, a melded card taking only part of one. Seven
// free and three melded cards make 7 + 3 * 0.7 = 9.1 slots; a width of 910 then gives a step of
// 100 and a twist of about 3.3 degrees. The lower bound of 1 keeps an empty hand from dividing by
// zero.
void Hand::SetFanParameters(int unmeldedCards, int meldedCards) {
    const float slots = std::max(1.0f, GetPositionFactor(true) * static_cast<float>(meldedCards) +
                                           static_cast<float>(unmeldedCards));
    spacePerCard = handWidth / slots;
    twistPerCard = GetFanAngle() / slots;
    startTwist = GetFanAngle() / 2.0f;
}

// The two counts are the cards to the left of the one being placed, so the first card gets
// startTwist itself. In the 9.1-slot hand the second melded card has seven free and one melded
// card before it: 15 - 3.3 * 7.7, about -10.4 degrees.
float Hand::CalculateCardTwist(int normalCards, int sequencedCards, float positionFactor) const {
    return startTwist - (twistPerCard * static_cast<float>(normalCards) +
                         twistPerCard * static_cast<float>(sequencedCards) * positionFactor);
}

// The drop grows with both the distance from the middle index and the tilt. At index 0 and 15
// degrees it is -75, at index 9 and -12 degrees it is -48, and at index 5 it is 0.
float Hand::CalculateCardHeight(float cardAngle, int cardIndex) {
    return -std::fabs(static_cast<float>(cardIndex - kFanMiddleIndex) * cardAngle);
}

void Hand::ReorderChildren() {
    // Set by the meld finder, which has just put these cards last among the children.
    const std::vector<Card*>* known = std::exchange(knownChildCards_, nullptr);
    // The hint was cleared as it was taken, so it serves this one layout. A call from a
    // placeholder's move comes without it and looks up each child, since by then the order may
    // differ.
    CollectLayoutCards(known);
    int melded = 0;
    uint64_t meldMask = 0;
    bool onlyCards = layoutCards_.size() <= 64;
    for (size_t i = 0; i < layoutCards_.size(); ++i) {
        const Card* card = layoutCards_[i];
        if (card == nullptr) {
            onlyCards = false;
        } else if (card->inSequence() != nullptr) {
            ++melded;
            // One bit per child index: seven free cards followed by three melded ones set bits 7
            // to 9. The mask with 63 keeps the shift defined in a longer hand, where onlyCards is
            // already false and the bits decide nothing.
            meldMask |= uint64_t{1} << (i & 63);
        }
    }
    SetFanParameters(static_cast<int>(layoutCards_.size()) - melded, melded);
    // Read after SetFanParameters, because the settings take in the step and twist just computed.
    const FanSettings fan = CurrentFanSettings();
    // The finder lays the hand out after every move; mostly nothing has changed since the
    // last layout, and then every request of it still stands.
    const bool unchanged = onlyCards && fan == lastFan_ && meldMask == lastMeldMask_ &&
                           layoutEpochSeen_ == Draggable::latestLayoutEpoch() &&
                           layoutCards_ == lastLayoutCards_;
    if (!unchanged) {
        LayOutChildren(fan);
        lastFan_ = fan;
        lastMeldMask_ = meldMask;
        lastLayoutCards_ = layoutCards_;
        // A placeholder's animations are not recorded, so a layout that had one must not pass for
        // the unchanged state. With the list emptied, the next layout that has cards goes through
        // LayOutChildren again.
        if (!onlyCards) lastLayoutCards_.clear();
    }
    if (!layoutCards_.empty()) {
        const Card* last = layoutCards_.back();
        // The melded test serves as the index: false picks the unmelded factor, true the melded
        // one. An empty hand keeps its former value.
        scaleFactor = fan.positionFactor[last != nullptr && last->inSequence() != nullptr];
    }
    // Runs even when no card was moved, so listeners hear of each layout pass.
    OnCardsPositionRefreshCB.Invoke();
}

// Gathers the overridable factors once per layout into a value that can be compared with the last
// one. Anything new that influences a card's place belongs in here too, or a change of it would go
// unnoticed and the old layout would stay.
Hand::FanSettings Hand::CurrentFanSettings() const {
    FanSettings fan;
    fan.positionFactor[0] = GetPositionFactor(false);
    fan.positionFactor[1] = GetPositionFactor(true);
    fan.cardScale[0] = GetScaleFactor(false);
    fan.cardScale[1] = GetScaleFactor(true);
    fan.verticalOffset[0] = GetVerticalOffset(false);
    fan.verticalOffset[1] = GetVerticalOffset(true);
    fan.handScale = transform().localScale();
    fan.time = cardFitSpeed < 0.0f ? Constants::QUICK_ANIM_TIME : cardFitSpeed;
    fan.spacePerCard = spacePerCard;
    fan.twistPerCard = twistPerCard;
    fan.startTwist = startTwist;
    return fan;
}

void Hand::CollectLayoutCards(const std::vector<Card*>* known) {
    const auto& children = transform().children();
    layoutCards_.clear();
    const size_t knownCount =
        known != nullptr && known->size() <= children.size() ? known->size() : 0;
    // Only the children in front of the known tail are looked up: with eleven children and ten
    // known cards that is one. A list longer than the children is ignored and all of them are
    // looked up.
    const size_t others = known != nullptr ? children.size() - knownCount : children.size();
    for (size_t i = 0; i < others; ++i) layoutCards_.push_back(CardOf(children[i]->gameObject()));
    if (knownCount > 0) layoutCards_.insert(layoutCards_.end(), known->begin(), known->end());
}

// Relies on CollectLayoutCards having just run on the same children, as layoutCards_ is read by
// child index.
void Hand::LayOutChildren(const FanSettings& fan) {
    const auto& children = transform().children();
    layoutRequests_.resize(children.size());
    const bool noCardChanged = layoutEpochSeen_ == Draggable::latestLayoutEpoch();

    int normalCards = 0;
    int sequencedCards = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Card* card = layoutCards_[i];
        const int melded = card != nullptr && card->inSequence() != nullptr ? 1 : 0;
        const float positionFactor = fan.positionFactor[melded];
        const float angle = CalculateCardTwist(normalCards, sequencedCards, positionFactor);
        // Melded cards to the left count as narrow slots whichever kind of card is being placed.
        // With a step of 100, seven free and two melded cards before it put a card at 700 + 140,
        // plus the hand's offset.
        const float x = spacePerCard * static_cast<float>(normalCards) +
                        spacePerCard * static_cast<float>(sequencedCards) * fan.positionFactor[1] +
                        Constants::HAND_CARDS_OFFSET.x;
        const float y = CalculateCardHeight(angle, static_cast<int>(i)) -
                        fan.verticalOffset[melded] + Constants::HAND_CARDS_OFFSET.y;
        const engine::Vector3 position{x, y, 0.0f};
        const engine::Vector3 rotation{0.0f, 0.0f, angle};
        const engine::Vector3 scale = fan.handScale * fan.cardScale[melded];
        LayoutRequest& request = layoutRequests_[i];
        if (card != nullptr) {
            // An equal target is not enough to skip a card: a changed epoch means the earlier
            // request may no longer stand. The cards' own epochs matter only if the shared one has
            // moved since this hand's last layout.
            if (request.card != card || request.position != position ||
                request.rotation != rotation || request.scale != scale ||
                (!noCardChanged && request.epoch != card->layoutEpoch())) {
                card->AnimateLayout(position, rotation, scale, fan.time,
                                    Constants::QUICK_ANIM_TIME);
                // The epoch is read after AnimateLayout, so the record already includes any change
                // made by that call.
                request = {card, card->layoutEpoch(), position, rotation, scale};
            }
        } else {
            // The placeholder: only during a drag, so plain animations do.
            request = {};
            engine::Transform& slot = *children[i];
            // Ends the slot's running animations first, so that they do not compete with the three
            // started below.
            engine::Tweens::Kill(slot);
            engine::Tweens::LocalRotate(slot, rotation, fan.time);
            engine::Tweens::Scale(slot, scale, Constants::QUICK_ANIM_TIME);
            engine::Tweens::LocalMove(slot, position, fan.time);
        }
        if (melded != 0) {
            ++sequencedCards;
        } else {
            ++normalCards;
        }
    }
    // Taken after the loop, so this hand's own requests do not look like outside changes next
    // time.
    layoutEpochSeen_ = Draggable::latestLayoutEpoch();
}

// Uses the fan parameters as they stand, without making room for the arriving card. At hand scale
// 1 with a twist of 3, slot 7 gives an angle of 15 - 21 = -6 and a drop of 6 * 2 = 12. The angle
// is written to cardRotation before the height is worked out from it.
engine::Vector3 Hand::GetNextAvailablePosition(float& cardRotation) {
    const int slot = GetLastAvailableBeforeSequencesPosition();
    cardRotation =
        transform().localScale().y * (startTwist - twistPerCard * static_cast<float>(slot));
    const engine::Vector3 local{
        spacePerCard * static_cast<float>(slot) + Constants::HAND_CARDS_OFFSET.x,
        Constants::HAND_CARDS_OFFSET.y -
            std::fabs(cardRotation * static_cast<float>(slot - kFanMiddleIndex)),
        0.0f};
    return transform().TransformPoint(local);
}

// ---- locking, selecting, ordering ---------------------------------------------------------

void Hand::LockHand() {
    gameIsStarted = false;
    LockZone();
}

void Hand::UnlockHand() {
    // Set first, because both the sorting and the meld search return at once while it is false.
    gameIsStarted = true;
    UnlockZone();
    SortCards();
    // Sorting ends in a search of its own, except with SortingMethod::None; this call makes sure
    // the melds are found in that case as well.
    AutomaticFindSequences();
}

void Hand::ZoomCard(int32_t gameActionParameter) {
    if (Card* card = GetCardFromHand(gameActionParameter)) card->ZoomCard(true);
}

Card* Hand::GetCardFromHand(int32_t cardID, const std::vector<Card*>* thisHandCards) const {
    const std::vector<Card*> own =
        thisHandCards == nullptr ? GetCardsFromZone() : std::vector<Card*>{};
    const std::vector<Card*>& cards = thisHandCards != nullptr ? *thisHandCards : own;
    for (Card* card : cards)
        if (card != nullptr && card->cardID() == cardID) return card;
    return nullptr;
}

void Hand::SyncCardPostion(const std::vector<Card*>& cards) {
    SyncChildrenOrder(cards);
}

void Hand::SyncAndReorderCards(const std::vector<Card*>& cards) {
    SyncCardPostion(cards);
    AutomaticFindSequences();
}

void Hand::ReorderCards(const std::vector<int32_t>& handCardsState,
                        const std::function<void()>& cardAction) {
    // Read once and handed to each look-up, which would otherwise collect the hand's cards again
    // for every id.
    const std::vector<Card*> handCards = GetCardsFromZone();
    std::vector<Card*> ordered;
    ordered.reserve(handCardsState.size());
    for (int32_t id : handCardsState) {
        Card* card = GetCardFromHand(id, &handCards);
        if (card == nullptr) {
            engine::Log::Error("There is no card id: " + std::to_string(id) + " on hand.");
            continue;
        }
        ordered.push_back(card);
    }
    SyncCardPostion(ordered);
    // In a started game this moves the melds to their end of the hand, so the given order lasts
    // only among the free cards. Before the start it does nothing and the given order stays whole.
    AutomaticFindSequences();
    if (cardAction) cardAction();
}

void Hand::RunDeadwoodScoreAnimation(std::function<void()> onCompleteCallback) {
    LockZone();
    if (deadwood == nullptr) {
        // Nothing to count on: the caller's sequence goes on at once.
        engine::Log::Error("RunDeadwoodScoreAnimation: the hand has no deadwood counter");
        if (onCompleteCallback) onCompleteCallback();
        UnlockZone();
        return;
    }
    deadwood->AnimationFinishedList().Set(std::move(onCompleteCallback));
    // Both callbacks are in place before the animation starts, so neither can miss its end. The
    // caller's runs first, while touches are still off.
    deadwood->AnimationFinishedList().Add([this] { UnlockZone(); }, {this, "UnlockZone"});
    deadwood->RunDeadwoodPointsAnimation();
}

void Hand::StopDeadwoodScoreAnimation() {
    if (deadwood != nullptr) deadwood->StopDeadwoodScoreAnimation();
    // Unlocks here directly, so touches come back whether or not the finished callbacks run, and
    // also without a counter.
    UnlockZone();
}

// ---- the finder -------------------------------------------------------------------------

void Hand::AutomaticFindSequences() {
    if (!gameIsStarted) return;
    // The finder reports melds as positions in this list, so it must stay unchanged until
    // MakeSequences has turned them into cards.
    CollectCardsFromZone(handCards_);
    FindBestSequences();
    // The passes do not move children, so the cards are still in child order.
    GatherSequences(handCards_);
}

void Hand::FindBestSequences() {
    CollectFaces(handCards_);
    rules::FindMelds(faces_, split_);
    MakeSequences(handCards_);
}

int32_t Hand::FindSequencesByColorFirst(const std::vector<Card*>& cards) {
    return FindSequencesOnePass(cards, rules::MeldPass::RunsFirst);
}

int32_t Hand::FindSequencesByValueFirst(const std::vector<Card*>& cards) {
    return FindSequencesOnePass(cards, rules::MeldPass::SetsFirst);
}

// Replaces the hand's melds and the marks on the cards, but moves no child and starts no layout.
// It also works before the game has started. The result stays in force until the next search, so
// the score and card queries answer for it meanwhile.
int32_t Hand::FindSequencesOnePass(const std::vector<Card*>& cards, rules::MeldPass pass) {
    // Copied first: `cards` may be the list of a meld that the kill below deletes.
    searchCards_.assign(cards.begin(), cards.end());
    CollectFaces(searchCards_);
    rules::FindMeldsOnePass(faces_, pass, split_);
    MakeSequences(searchCards_);
    return GetSequencesScore();
}

// faces_[i] belongs to cards[i]; the positions in the split rest on that. A null entry must not be
// skipped here, as it would shift the rest, so callers pass lists without nulls.
void Hand::CollectFaces(const std::vector<Card*>& cards) {
    faces_.clear();
    for (const Card* card : cards) faces_.push_back(card->face());
}

void Hand::MakeSequences(const std::vector<Card*>& cards) {
    CardsExtensions::KillSequences(sequencesList);
    for (const rules::Meld& meld : split_.Melds()) {
        meldCards_.clear();
        // For the cards 4, 5, king, 6 and a run at positions 0, 1 and 3, this picks 4, 5 and 6.
        for (const uint8_t position : split_.MeldCards(meld)) meldCards_.push_back(cards[position]);
        sequencesList.push_back(std::make_unique<CardsSequence>(
            meldCards_, Constants::sequenceColors[meld.colorIndex], meld.type));
    }
}

// The test has a direction: 6 may follow 5 in a suit, but 5 may not follow 6, so a list has to
// rise for its neighbours to pass.
bool Hand::IsValidElementOfRunSequence(const Card* prevCard, const Card* card) {
    return prevCard->cardColor == card->cardColor &&
           static_cast<int32_t>(card->cardValue) == static_cast<int32_t>(prevCard->cardValue) + 1;
}

bool Hand::IsValidElementOfSetSequence(const Card* prevCard, const Card* card) {
    return prevCard->cardValue == card->cardValue;
}

// ---- reading the melds ------------------------------------------------------------------

int32_t Hand::GetSequencesScore() const {
    return CardsExtensions::GetSequencesScore(sequencesList);
}

std::vector<Card*> Hand::GetNotSequencedCards() const {
    std::vector<Card*> cards = GetCardsFromZone();
    std::erase_if(cards, [](const Card* card) { return card->inSequence() != nullptr; });
    // Equal ranks in suit order, not in the order they happen to lie: the card a knock
    // discards and what the bots choose among depend on the cards alone, as in rules::Match.
    std::sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
        if (a->cardValue != b->cardValue)
            return static_cast<int32_t>(a->cardValue) > static_cast<int32_t>(b->cardValue);
        return static_cast<int32_t>(a->cardColor) < static_cast<int32_t>(b->cardColor);
    });
    return cards;
}

std::vector<Card*> Hand::GetSequencedCards() const {
    std::vector<Card*> cards = GetCardsFromZone();
    std::erase_if(cards, [](const Card* card) { return card->inSequence() == nullptr; });
    return cards;
}

// Counts by the marks on the cards, not by a fresh search, so it reflects whichever search ran
// last.
int32_t Hand::GetDeadwoodScore() const {
    int32_t points = 0;
    for (const Card* card : GetCardsFromZone())
        if (card->inSequence() == nullptr) points += card->GetCardPointsValue();
    return points;
}

// ---- order of the children --------------------------------------------------------------

void Hand::SortDeckBySequences() {
    // Gathers the melds already in sequencesList without searching for new ones, and does so even
    // before the game has started.
    CollectCardsFromZone(handCards_);
    GatherSequences(handCards_);
}

void Hand::GatherSequences(const std::vector<Card*>& handCards) {
    orderedCards_.clear();
    for (const auto& sequence : sequencesList) {
        const std::vector<Card*>& cards = sequence->GetCardsOfThisSequence();
        orderedCards_.insert(orderedCards_.end(), cards.begin(), cards.end());
    }
    // The free cards in their order go in front of the melds (InsertUniqueValues) or behind
    // them (AddUniqueValues). The hand's cards are distinct children, so both come down to
    // keeping the cards that no meld lists.
    const auto meldCount = static_cast<std::ptrdiff_t>(orderedCards_.size());
    for (Card* card : handCards) {
        // Computed anew in each round, because push_back may move the buffer and leave an older
        // iterator dangling. The search stops at the melds, so the free cards added so far are not
        // compared.
        const auto meldEnd = orderedCards_.begin() + meldCount;
        if (std::find(orderedCards_.begin(), meldEnd, card) == meldEnd)
            orderedCards_.push_back(card);
    }
    // The list holds the melds first. For melds A B C and free cards X Y, the rotation turns A B C
    // X Y into X Y A B C.
    if (sequenceHorizontalPosition == SequenceHorizontalPosition::Right)
        std::rotate(orderedCards_.begin(), orderedCards_.begin() + meldCount, orderedCards_.end());
    SyncChildrenOrder(orderedCards_);
    // Every card of the list is a child of this hand, so the children now end with it.
    knownChildCards_ = &orderedCards_;
    ReorderChildren();
}

void Hand::SyncChildrenOrder(const std::vector<Card*>& cards) {
    if (ChildrenEndWith(cards)) return;  // mostly the case: a move changes one card
    // Moving each card to the end in turn leaves the list's order as the tail: children A B C D
    // with the list C A become B D C A.
    for (Card* card : cards)
        if (card->transform().parent() == &transform()) card->transform().SetAsLastSibling();
}

// Compares the list with the tail of the children, position by position. An empty list matches; a
// card from another container or a duplicate does not, which sends SyncChildrenOrder through its
// loop.
bool Hand::ChildrenEndWith(const std::vector<Card*>& cards) const {
    const auto& children = transform().children();
    if (cards.size() > children.size()) return false;
    const size_t offset = children.size() - cards.size();
    for (size_t i = 0; i < cards.size(); ++i)
        if (children[offset + i] != &cards[i]->transform()) return false;
    return true;
}

void Hand::ChangeSortingType(SortingMethod method) {
    sortingMethod = method;
    // Before the game starts this changes nothing yet; the stored method is applied when the hand
    // is unlocked.
    SortCards();
}

void Hand::SortCards() {
    if (!gameIsStarted) return;
    switch (sortingMethod) {
        case SortingMethod::Colors:
            SortCardsByColor();
            break;
        case SortingMethod::Values:
            SortCardsByValue();
            break;
        case SortingMethod::None:
            break;
    }
}

void Hand::SortCardsByValue() {
    std::vector<Card*> ordered = SortSequences(TypeOfSequence::Set);
    CardsExtensions::InsertUniqueValues(ordered,
                                        CardsExtensions::SortCardsByValue(GetCardsFromZone()));
    // The order is set before the search, since gathering keeps the free cards in child order and
    // so preserves the sorting.
    SyncChildrenOrder(ordered);
    AutomaticFindSequences();
}

void Hand::SortCardsByColor() {
    std::vector<Card*> ordered = SortSequences(TypeOfSequence::Run);
    CardsExtensions::InsertUniqueValues(ordered,
                                        CardsExtensions::SortCardsByColor(GetCardsFromZone()));
    SyncChildrenOrder(ordered);
    AutomaticFindSequences();
}

// Reorders sequencesList itself, not just the returned cards. Run A, set B, run C with sets first
// become B, A, C: the runs keep their order among themselves. With no melds the result is empty
// and the sorted cards alone make up the order.
std::vector<Card*> Hand::SortSequences(TypeOfSequence first) {
    std::stable_partition(
        sequencesList.begin(), sequencesList.end(),
        [first](const auto& sequence) { return sequence->sequenceType() == first; });
    std::vector<Card*> cards;
    for (const auto& sequence : sequencesList) {
        const std::vector<Card*>& own = sequence->GetCardsOfThisSequence();
        cards.insert(cards.end(), own.begin(), own.end());
    }
    return cards;
}
