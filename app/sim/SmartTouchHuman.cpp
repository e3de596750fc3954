/*
 * Plays the player's seat by touches alone, at most one decision per frame. BeforeFrame asks
 * MayAct whether the turn, the clock and the table allow a touch; Act then picks a handler by game
 * phase, and that handler taps or queues a drag through TableTouch and sets the next pause.
 * Nothing confirms that a touch worked: the next decision reads the table afresh. Only a discard
 * by two taps carries state between decisions, in selected_ and followUp_.
 */
#include "app/sim/SmartTouchHuman.h"

#include <algorithm>

#include "app/TableSceneBuilder.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/TableTouch.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "scoring/WinGameButton.h"
#include "table/Card.h"
#include "table/CardsExtensions.h"
#include "table/Hand.h"

namespace {

// How long the player takes between two touches of a move, and to look again after a touch
// that changed nothing visible yet (a selection rising, a card landing).
constexpr double kBetweenTouches = 0.35;
constexpr int kDragMoves = 8;

// Looks only at the holder's direct children, and passes over those without a Card component.
bool CardInFlight(const TableScene& table) {
    for (const engine::Transform* child : table.cardHolder->transform().children())
        if (child->gameObject().GetComponent<Card>() != nullptr) return true;
    return false;
}

}  // namespace

// Keeps references only, so the table, the touch and the probe must outlive this object.
SmartTouchHuman::SmartTouchHuman(const TableScene& table, TableTouch& touch, MeldProbe& probe)
    : table_(table), touch_(touch), probe_(probe) {}

double SmartTouchHuman::Now() const {
    return table_.scene->clock().time();
}

void SmartTouchHuman::Pause(double seconds) {
    nextActionAt_ = Now() + seconds;
}

void SmartTouchHuman::BeforeFrame() {
    if (!MayAct()) return;
    Act();
}

bool SmartTouchHuman::MayAct() const {
    // A queued drag spans several frames; acting while steps remain would mix a new touch into
    // that gesture.
    if (touch_.Busy() || Now() < nextActionAt_) return false;
    const GameManager& manager = *table_.gameManager;
    if (!manager.IsThisGamePlayerAndTimeIsNotOver()) return false;
    const Player* human = manager.currentPlayer();
    if (human == nullptr || human->inAction) return false;
    // A pile refuses presses during its cool-down, and a card in the air is a move under way.
    if (table_.deck->lockTakeCard || table_.discardPile->lockTakeCard) return false;
    return !CardInFlight(table_);
}

void SmartTouchHuman::Act() {
    switch (table_.gameManager->gamePhase()) {
        case GamePhase::PassTakeDiscard:
            AnswerUpcard();
            break;
        case GamePhase::TakeStockPile:
            Draw(true);
            break;
        case GamePhase::TakeCard:
            Draw(false);
            break;
        case GamePhase::Discard:
            DiscardOrKnock();
            break;
        default:
            break;
    }
}

// An empty pile gives a null candidate, which counts as no gain. The gain must be strict: melds
// worth 30 with and without the card leave it lying.
bool SmartTouchHuman::RaisesMeldedPoints(Card* candidate) const {
    if (candidate == nullptr) return false;
    const std::vector<Card*> hand = table_.playerHand->GetCardsFromZone();
    return probe_.MeldedPointsWith(hand, candidate) > probe_.MeldedPoints(hand);
}

void SmartTouchHuman::AnswerUpcard() {
    Card* upcard = CardsExtensions::GetFirstAvailableCard(table_.discardPile->transform());
    if (RaisesMeldedPoints(upcard)) {
        TapObject(table_.discardPile->gameObject());
    } else if (table_.passButton->activeInHierarchy()) {
        TapObject(*table_.passButton);
    }
    // Set even when nothing could be tapped, so a failed attempt is tried again after the pause,
    // not on every frame.
    Pause(kBetweenTouches);
}

void SmartTouchHuman::Draw(bool stockOnly) {
    Card* top = CardsExtensions::GetFirstAvailableCard(table_.discardPile->transform());
    const bool takeDiscard = !stockOnly && RaisesMeldedPoints(top);
    TapObject(takeDiscard ? table_.discardPile->gameObject() : table_.deck->gameObject());
    Pause(kBetweenTouches);
}

void SmartTouchHuman::DiscardOrKnock() {
    // Placed before the early returns, so that a locked hand or a card that can't be touched also
    // waits before the next look.
    Pause(kBetweenTouches);
    if (table_.playerHand->isLocked()) return;
    // Comes before the knock button: a card tapped last time gets its second touch, or is dropped,
    // before anything new is started.
    if (followUp_ != FollowUp::None) {
        FinishSelection();
        return;
    }
    if (table_.knockButton->gameObject().activeInHierarchy()) {
        TapObject(table_.knockButton->gameObject());
        return;
    }
    Card* card = ChooseDiscard();
    if (card == nullptr) return;
    const auto from = touch_.TouchPointOf(card->gameObject());
    if (!from) return;
    // The count rises only once a touch point is found. Counts 0, 1, 2 give drag, double tap, card
    // then pile, and 3 drags again. A selection that fails has used its turn, so the retry uses
    // the next gesture.
    switch (discards_++ % 3) {
        case 0:
            touch_.QueueDrag(*from, touch_.ToScreen(table_.discardPile->transform().position()),
                             kDragMoves);
            break;
        case 1:
            touch_.Inject(TableTouch::Kind::Tap, *from);
            selected_ = card;
            followUp_ = FollowUp::TapCardAgain;
            break;
        default:
            touch_.Inject(TableTouch::Kind::Tap, *from);
            selected_ = card;
            followUp_ = FollowUp::TapPile;
            break;
    }
}

void SmartTouchHuman::FinishSelection() {
    const FollowUp followUp = followUp_;
    Card* card = selected_;
    // Cleared before the check below, so a selection is followed up once at most and a stale card
    // pointer isn't kept.
    followUp_ = FollowUp::None;
    selected_ = nullptr;
    // The first tap did not select it (or something dropped it since): choose again.
    if (card == nullptr || !card->isCardZoomed) return;
    if (followUp == FollowUp::TapCardAgain) {
        TapObject(card->gameObject());
    } else {
        TapObject(table_.discardPile->gameObject());
    }
}

Card* SmartTouchHuman::ChooseDiscard() const {
    const Player* human = table_.gameManager->currentPlayer();
    // The first allowed card wins, so the order in which the hand lists its unmatched cards
    // decides the choice.
    for (Card* card : table_.playerHand->GetNotSequencedCards())
        if (human->IsValidCardToDiscard(card)) return card;
    // Every free card is the one just taken from the pile: the highest allowed card of all,
    // equal points in card number order (as ChooseLikeSmartTouch picks it).
    std::vector<Card*> cards = table_.playerHand->GetCardsFromZone();
    std::sort(cards.begin(), cards.end(),
              [](const Card* a, const Card* b) { return a->cardID() < b->cardID(); });
    // Must be stable to keep the id order made above: of two cards with equal points and ids 12
    // and 25, 12 stays first.
    std::stable_sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
        return a->GetCardPointsValue() > b->GetCardPointsValue();
    });
    for (Card* card : cards)
        if (human->IsValidCardToDiscard(card)) return card;
    return nullptr;
}

// False means the object has no point to touch at the moment, and nothing was injected.
bool SmartTouchHuman::TapObject(const engine::GameObject& object) {
    const auto point = touch_.TouchPointOf(object);
    if (!point) return false;
    touch_.Inject(TableTouch::Kind::Tap, *point);
    return true;
}
