/*
 * Keeps the whole set of cards in cardsPool, while the cards that are children of this object's
 * transform make up the stock. ResetState orders the pool by a seed and restacks it here;
 * DealCards then starts a timed coroutine that serves the hands and turns the next card over to
 * the discard pile. During play a tap is passed to the referee, and TakeCard draws for a hand.
 * Once no active card is left in the stock, the discarded cards are ordered by the game seed and
 * sent back.
 */
#include "match/Deck.h"

#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "match/DeckOrder.h"
#include "match/DiscardPile.h"
#include "match/PileReferee.h"
#include "match/SeededOrder.h"
#include "table/Card.h"
#include "table/CardDestination.h"
#include "table/CardsExtensions.h"
#include "table/Constants.h"
#include "table/Hand.h"

namespace {

// The refilled cards turn over at this pace per half turn on their way back.
constexpr float kRefillTurnTime = 0.15f;

constexpr float kShakeDuration = 1.0f;
constexpr float kShakeStrength = 0.12f;
constexpr int kShakeVibrato = 3;
constexpr float kShakeRandomness = 45.0f;

}  // namespace

void Deck::Awake() {
    FindSceneObjects();
    cardTemplates = CardTemplates::All();
    // The count label is searched for from the parent when there is one, so it can sit beside the
    // deck rather than under it.
    engine::Transform* labelRoot = transform().parent() ? transform().parent() : &transform();
    cardsOnDeckText = labelRoot->gameObject().GetComponentInChildren<engine::Text>(true);
    // A copy arrives with the copies of the original's cards already in its pool.
    if (cardsPool.empty()) PrepareObjectsPool();
}

void Deck::Start() {
    // The stock shows from the first deal on; a deal started before this step keeps it on.
    if (!dealStarted_) TurnOffDeck();
}

// Fills in only the pointers that are still null, so references set earlier are kept. Methods that
// need them call this again before use, because a lookup in Awake may have found nothing and
// RemapReferences clears the referee.
void Deck::FindSceneObjects() {
    engine::Scene& current = scene();
    if (discardPile == nullptr) discardPile = current.FindObjectOfType<DiscardPile>(true);
    if (referee == nullptr) referee = current.FindObjectOfType<PileReferee>(true);
}

// Each card is created as a child of the deck, so a new pool is at once the full stock.
void Deck::PrepareObjectsPool() {
    cardsPool.clear();
    cardsPool.reserve(cardTemplates.size());
    for (const CardTemplates::Template& cardTemplate : cardTemplates) {
        cardsPool.push_back(CardTemplates::CreateCardObject(
            scene(), &transform(), cardTemplate.value, cardTemplate.color));
    }
}

std::vector<Card*> Deck::ShuffleFromSeed(int32_t seed, const std::vector<Card*>& cards) {
    return SortCardsByIDArray(
        SeededOrder(seed, static_cast<int32_t>(cards.size())), cards);
}

std::vector<Card*> Deck::SortCardsByIDArray(const std::vector<int32_t>& idsArray,
                                            const std::vector<Card*>& cards) {
    return DeckOrder::SortCardsByIDArray(idsArray, cards);
}

void Deck::ResetState(int32_t randomSeed) {
    engine::Log::Info("Deck seed: " + std::to_string(randomSeed));
    // The pool is built before it is ordered, so even the first round is dealt in seed order.
    if (cardsPool.empty()) PrepareObjectsPool();
    // The shuffle must come before the restack, which walks the pool in order to set the order of
    // the children.
    cardsPool = ShuffleFromSeed(randomSeed, cardsPool);
    BackCardsToInitialState();
    engine::Assets::Instance().UnloadUnusedAssets();
}

// Gathers every card of the pool under the deck, wherever the last round left it, without changing
// the pool's order.
void Deck::BackCardsToInitialState() {
    if (cardsPool.empty()) PrepareObjectsPool();
    const engine::Quaternion stockRotation = transform().rotation();
    for (size_t i = 0; i < cardsPool.size(); ++i) {
        Card* card = cardsPool[i];
        if (card == nullptr) {
            engine::Log::Exception("'BackCardsToInitialState' - Null card in card pool! " +
                                   std::to_string(i));
            continue;
        }
        // A card still flying from the last round must not land anywhere after the restack.
        engine::Tweens::Kill(card->gameObject());
        engine::Transform& cardTransform = card->transform();
        cardTransform.SetParent(&transform(), true);
        // Local values are relative to the parent, so they are set after SetParent.
        cardTransform.SetLocalPosition({0, 0, 0});
        cardTransform.SetLocalScale(Constants::vectorOne);
        cardTransform.SetRotation(stockRotation);
        // Moving each card to the end in turn leaves the children in pool order: the first card of
        // the pool comes first among the cards.
        cardTransform.SetAsLastSibling();
    }
}

void Deck::DealCards(std::vector<Hand*> handsToDeal, const std::vector<Card*>* deck) {
    // The list is copied because the coroutine outlives this call, and PrepareDeckToReorder passes
    // the address of a local vector.
    std::vector<Card*> cards = deck != nullptr ? *deck : cardsPool;
    dealStarted_ = true;
    gameObject().SetActive(true);
    RefreshCardsCountText();
    // A deal still running would go on dealing from the old order.
    StopCoroutine(dealing_);
    dealing_ = StartCoroutine(DealingRoutine(std::move(handsToDeal), std::move(cards)));
}

engine::Routine Deck::DealingRoutine(std::vector<Hand*> handsToDeal, std::vector<Card*> cards) {
    co_await engine::WaitForSeconds{Constants::TIME_BETWEEN_DEAL_CARD};
    // Counts cards used across all rounds. With two hands and n rounds, cards 0 to 2n-1 go to the
    // hands and card 2n is the upcard.
    size_t index = 0;
    for (int round = 0; round < Constants::CARDS_IN_START_HAND; ++round) {
        for (Hand* hand : handsToDeal) {
            // Leaves only the loop over the hands; later rounds find the cards used up in the same
            // way, and the routine still reaches its final callback.
            if (index >= cards.size()) break;
            Card* card = cards[index];
            if (hand != nullptr && card != nullptr) {
                float angle = 0.0f;
                const engine::Vector3 slot = hand->GetNextAvailablePosition(angle);
                CardsExtensions::DealCard(card, CardDestination(&hand->gameObject(), slot, angle));
                card->SetIsReversed(true);
            }
            // A null hand or card still uses up its turn and its delay, so the cards meant for the
            // other hands do not shift.
            ++index;
            RefreshCardsCountText();
            co_await engine::WaitForSeconds{Constants::TIME_BETWEEN_DEAL_CARD};
        }
        // A single hand keeps the pace of a two-hand deal, so the deal ends at the same time.
        if (handsToDeal.size() < 2)
            co_await engine::WaitForSeconds{Constants::TIME_BETWEEN_DEAL_CARD};
    }
    PutLastCardToDiscardPile(index, cards);
    RefreshCardsCountText();
    // Gives the last card time to land before listeners hear that the deal is over.
    co_await engine::WaitForSeconds{Constants::DEAL_ANIM_TIME};
    OnCardDealtCB.Invoke();
}

void Deck::PutLastCardToDiscardPile(size_t index, const std::vector<Card*>& cards) {
    if (index >= cards.size() || cards[index] == nullptr) return;
    FindSceneObjects();
    if (discardPile == nullptr) {
        engine::Log::Error("Deck: no discard pile to put the upcard on");
        return;
    }
    CardsExtensions::DealCard(
        cards[index],
        CardDestination(&discardPile->gameObject(), discardPile->transform().position(), 0.0f));
}

// Orders only the cards now in the stock and leaves cardsPool as it is. The children are put in
// the same order as the dealt list, so that later draws and the returned vector agree with it.
std::vector<Card*> Deck::PrepareDeckToReorder(int32_t gameRandomSeed,
                                              std::vector<Hand*> handsToDeal) {
    std::vector<Card*> ordered = ShuffleFromSeed(gameRandomSeed, GetCardsFromDeck());
    for (Card* card : ordered) card->transform().SetAsLastSibling();
    DealCards(std::move(handsToDeal), &ordered);
    return ordered;
}

// Changes the pool's order only; the cards under the deck keep theirs until
// BackCardsToInitialState restacks them.
void Deck::ShuffleCards() {
    scene().random().Shuffle(cardsPool);
    engine::Assets::Instance().UnloadUnusedAssets();
}

Card* Deck::TakeCard(Hand* hand) {
    Card* card = CardsExtensions::TakeCard(transform(), hand);
    RefreshCardsCountText();
    // Checked after the draw, so taking the last card starts the refill at once instead of on the
    // next draw.
    CheckIfDeckIsEmpty();
    if (card == nullptr) {
        engine::Log::Error("Deck is empty! Reorder it!");
    } else {
        card->NormalColorCard();
    }
    return card;
}

void Deck::CheckIfDeckIsEmpty() {
    if (GetRemainingCardsNumber() == 0) ReturnDiscardedCardsToDeck();
}

// Inactive cards are left out here but counted by the label: with two inactive cards left, the
// label shows 2 and this returns 0, which lets the refill start.
int Deck::GetRemainingCardsNumber() const {
    int remaining = 0;
    for (const Card* card : GetCardsFromDeck())
        if (card->gameObject().activeSelf()) ++remaining;
    return remaining;
}

void Deck::ReturnDiscardedCardsToDeck() {
    FindSceneObjects();
    if (discardPile == nullptr) return;
    std::vector<Card*> cards = discardPile->GetCardsFromZone();
    // Nothing to refill with; this also guarantees that cards.back() below has an element.
    if (cards.empty()) return;
    const int32_t seed = referee != nullptr ? referee->GameSeed() : 0;
    ReorderBySeed(cards, seed);
    // Listeners get the reordered list before any of its cards is sent to the stock.
    OnStockRefillCB.Invoke(cards);
    const CardDestination stock(&gameObject(), transform().position(), 0.0f);
    for (Card* card : cards) {
        CardsExtensions::DealCard(card, stock);
        card->RotateCard(kRefillTurnTime);
    }
    RegisterCallbackOnLastCardInDeck(cards.back());
}

// Refreshes the label once, when the given card's turning animation ends. The key makes a repeated
// registration replace the earlier one, and the callback removes itself by the same key after it
// has run.
void Deck::RegisterCallbackOnLastCardInDeck(Card* card) {
    const engine::CallbackKey key{this, "RefreshCardsCountText"};
    card->OnReverseAnimationFinishCB.Remove(key);
    card->OnReverseAnimationFinishCB.Add(
        [this, card, key] {
            RefreshCardsCountText();
            card->OnReverseAnimationFinishCB.Remove(key);
        },
        key);
}

void Deck::TurnOffDeck() {
    gameObject().SetActive(false);
}

void Deck::RunLockCooldown() {
    lockTakeCard = true;
    // Drops a pending unlock, so a second call during the cooldown gets the full LOCK_HAND_TIME
    // instead of being cut short by the first timer. The name must match the one given to Invoke.
    CancelInvoke("UnlockHand");
    Invoke(
        "UnlockHand", [this] { UnlockHand(); }, Constants::LOCK_HAND_TIME);
}

void Deck::UnlockHand() {
    lockTakeCard = false;
}

void Deck::RefreshCardsCountText() {
    if (cardsOnDeckText == nullptr) return;
    const size_t count = GetCardsFromDeck().size();
    cardsOnDeckText->text = count == 0 ? std::string() : std::to_string(count);
}

void Deck::FadeDeckCards(bool fade) {
    for (Card* card : GetCardsFromDeck()) {
        if (fade) {
            card->DisableColorCard();
        } else {
            card->NormalColorCard();
        }
    }
}

// Shakes the same root under which Awake looks for the label, so the count moves with the cards.
void Deck::Shake() {
    engine::Transform& target = transform().parent() ? *transform().parent() : transform();
    engine::Tweens::ShakeScale(target, kShakeDuration, kShakeStrength, kShakeVibrato,
                               kShakeRandomness, true);
}

// Builds a new list from the direct children, in sibling order, skipping those without a Card.
// Callers may therefore move cards to another parent while looping over the result.
std::vector<Card*> Deck::GetCardsFromDeck() const {
    std::vector<Card*> cards;
    for (engine::Transform* child : transform().children())
        if (Card* card = child->gameObject().GetComponent<Card>()) cards.push_back(card);
    return cards;
}

void Deck::OnPointerDown(const engine::PointerEventData&) {
    if (lockTakeCard) return;
    FindSceneObjects();
    // The referee decides whether the tap draws. A refused tap returns before the cooldown, so it
    // locks neither the stock nor the discard pile.
    if (referee == nullptr || !referee->DrawFromStockOnTap(*this)) return;
    RunLockCooldown();
    if (discardPile != nullptr) discardPile->RunLockCooldown();
}

void Deck::RemapReferences(const engine::CloneMap& map) {
    // The loop variable is a reference to the pointer, so the copy's pool entries are replaced in
    // place.
    for (Card*& card : cardsPool) card = map.Get(card);
    discardPile = map.Get(discardPile);
    // An interface pointer is no key of the map: a copy finds the match of its scene again.
    referee = nullptr;
    cardsOnDeckText = map.Get(cardsOnDeckText);
}
