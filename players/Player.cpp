/*
 * Carries out a seat's moves on the table and keeps the hand, the card, the match and the panel in
 * step. A move begins by making its card the card on action, which marks the seat busy; the match
 * is then told, and a callback on the card calls FinishMove when it lands. FinishMove frees the
 * seat and raises OnFinishMoveCB, from which play goes on. Turns played for a seat go from
 * PerformAction through a short delay to the controller's action. Delayed work runs through
 * lifetime_, so it does nothing once the seat is gone.
 */
#include "players/Player.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/tween/Timer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "match/ITakeCard.h"
#include "scoring/Deadwood.h"
#include "scoring/PlayerUI.h"
#include "table/Card.h"
#include "table/CardsExtensions.h"
#include "table/Constants.h"
#include "table/Hand.h"

namespace {

const char* const kCantDiscardFromEmptyHand = "Can't discard from empty hand";

PlayerUI* FindPanel(const engine::Scene* scene, const char* objectName) {
    engine::GameObject* object = scene != nullptr ? scene->Find(objectName) : nullptr;
    return object != nullptr ? object->GetComponent<PlayerUI>() : nullptr;
}

}  // namespace

Player::Player(Deck* stockPile) : Player(stockPile, DeferPanelBinding{}) {
    // In this constructor the call binds the human's panel; subclasses use the deferring
    // constructor and bind their own.
    InitPlayerUI();
}

Player::Player(Deck* stockPile, DeferPanelBinding) : deck(stockPile) {
    // The scene comes from the deck here, because myHand is still null during construction. A null
    // deck therefore leaves discardPile and gameManager null.
    FindSceneObjects();
}

Player::~Player() = default;

engine::Scene* Player::scene() const {
    if (deck != nullptr) return &deck->scene();
    return myHand != nullptr ? &myHand->scene() : nullptr;
}

void Player::FindSceneObjects() {
    engine::Scene* scene = this->scene();
    if (scene == nullptr) return;
    discardPile = scene->FindObjectOfType<DiscardPile>(true);
    gameManager = GameManager::InScene(*scene);
    if (gameManager == nullptr) gameManager = scene->FindObjectOfType<GameManager>(true);
}

void Player::SetName(const std::string& newName) {
    _name = newName;
    if (playerUI != nullptr) playerUI->RefreshPlayerName(_name);
}

void Player::SetCardOnAction(Card* card) {
    _cardOnAction = card;
    // The flag is set even when card is null, so TakeCard and DiscardSelectedCard clear it again
    // when they find no card.
    inAction = true;
}

// --- Virtual operations ----------------------------------------------------------------------

void Player::InitPlayerUI() {
    playerUI = FindPanel(scene(), "PlayerUI");
    if (playerUI == nullptr) return;
    playerUI->ResetUI(lifetime_.Guard([this] { PerformAction(); }));
    playerUI->RegisterTimerIsEndingAction(lifetime_.Guard([this] {
        if (gameManager != nullptr) gameManager->ShakeValidDeck();
    }));
}

void Player::SitAt(Hand* hand) {
    myHand = hand;
    if (hand != nullptr) hand->SetPlayerOfThisHand(this);
}

void Player::PerformAction() {
    if (inAction || !GameIsRunning()) return;
    // The turn is played for the seat from here on: an offer to end the round made to it
    // earlier in the turn no longer holds, so the counter re-decides the knock button.
    if (myHand != nullptr && myHand->deadwood != nullptr) myHand->deadwood->RefreshDeadwoodPoints();
    // GameIsRunning has already ruled out a null gameManager. The action is looked up now but runs
    // only after the delay.
    RunTimerWithAction(gameManager->GetCurrentTurnProperAction(this));
}

void Player::PlayMove(const rules::Move& move) {
    switch (move.kind) {
        case rules::MoveKind::Pass:
            if (gameManager != nullptr) gameManager->OnPass();
            return;
        case rules::MoveKind::TakeDiscard:
            TakeCard(discardPile);
            return;
        case rules::MoveKind::TakeStock:
            TakeCard(deck);
            return;
        case rules::MoveKind::Discard:
            RestoreCardColor();
            SetCardOnAction(CardWithFace(move.card));
            DiscardSelectedCard();
            return;
        case rules::MoveKind::Knock:
        case rules::MoveKind::Gin:
        case rules::MoveKind::BigGin:
            break;
    }
    engine::Log::Error(std::string("A seat played for the human does not declare: ") +
                       rules::MoveName(move.kind));
}

void Player::FinishMove() {
    if (Card* card = _cardOnAction) {
        card->UnregisterAction({this, "FinishMove"});
        if (myHand != nullptr) {
            card->UnregisterAction({myHand, "ReorderChildren"});
            card->UnregisterAction({myHand, "AutomaticFindSequences"});
        }
    }
    // The seat is freed before the callbacks run, because they may start the next phase and
    // PerformAction refuses a busy seat.
    inAction = false;
    UnlockHand();
    OnFinishMoveCB.Invoke();
}

void Player::ResetState() {}

// --- Moves -----------------------------------------------------------------------------------

void Player::TakeStockPile() {
    TakeCard(deck);
}

void Player::TakeDiscardPile() {
    TakeCard(discardPile);
}

void Player::TakeCard(ITakeCard* cardPile) {
    if (cardPile == nullptr || myHand == nullptr) return;
    // The source of the draw is kept beyond this call: it decides the greying and the move kind
    // below, and later whether IsValidCardToDiscard lets this card go.
    lastCardIsTakenFromDeck = CheckIfCardIsFromDeck(cardPile);
    SetCardOnAction(cardPile->TakeCard(myHand));
    Card* card = _cardOnAction;
    if (card == nullptr) {
        // No move has started, so the seat is not busy (the pile has logged why).
        inAction = false;
        return;
    }
    if (IsThisGamePlayerSeat() && !lastCardIsTakenFromDeck) card->DisableColorCard();
    if (gameManager != nullptr)
        gameManager->ApplyToMatch(this, lastCardIsTakenFromDeck ? rules::MoveKind::TakeStock
                                                                : rules::MoveKind::TakeDiscard);
    RegisterFinishMove(card);
}

void Player::Discard(int32_t cardID) {
    RestoreCardColor();
    Card* card = myHand != nullptr ? myHand->GetCardFromHand(cardID) : nullptr;
    if (card == nullptr) return;
    SetCardOnAction(card);
    DiscardSelectedCard();
}

void Player::Discard(Card* card) {
    // The rule compares against the previous card on action, so it has to be checked before
    // SetCardOnAction. Afterwards card would be compared with itself, and every discard in a turn
    // that took the upcard would be refused.
    if (card == nullptr || !IsValidCardToDiscard(card)) return;
    // The greyed card just taken stays in the hand and is free again next turn.
    RestoreCardColor();
    SetCardOnAction(card);
    DiscardSelectedCard();
}

void Player::DiscardZoomedCard() {
    Card* card = zoomedCard;
    // The remembered card may have been lowered since it was lifted, in which case nothing is
    // discarded.
    if (card == nullptr || !card->isCardZoomed) return;
    Discard(card);
    zoomedCard = nullptr;
}

// Takes its card from _cardOnAction, so callers set that first. The discard rule is not checked
// here; Discard(Card*) does that for the human's choice. A missing card or pile is logged and the
// seat is freed, since no landing would follow to do it.
void Player::DiscardSelectedCard() {
    Card* card = _cardOnAction;
    if (card == nullptr) {
        engine::Log::Error(kCantDiscardFromEmptyHand);
        inAction = false;
        return;
    }
    if (discardPile == nullptr) {
        engine::Log::Error("There is no discard pile to discard to");
        inAction = false;
        return;
    }
    if (myHand != nullptr) myHand->LockZone();
    ApplyDiscardToMatch(card);
    engine::Tweens::Kill(card->gameObject());
    discardPile->OnDrop(card);
    card->MoveCard(Constants::MOVE_ANIM_TIME);
    // The hand re-finds its melds before the move is reported finished: the finish callbacks
    // take the hand's hooks off the card, which would skip a re-find subscribed after them.
    if (Hand* hand = myHand) {
        card->RegisterAction([hand] { hand->AutomaticFindSequences(); },
                             {hand, "AutomaticFindSequences"});
    }
    RegisterFinishMove(card);
    zoomedCard = nullptr;
    // The card has left the hand: the offer to end the round goes with it at once, not when
    // the card lands.
    if (myHand != nullptr && myHand->deadwood != nullptr) myHand->deadwood->RefreshDeadwoodPoints();
}

void Player::DiscardBiggestCard() {
    // With every card melded this passes null, which DiscardSelectedCard logs before freeing the
    // seat.
    SetCardOnAction(GetBiggestCardFromHand());
    DiscardSelectedCard();
}

// The drag has already put the card on the pile, so unlike DiscardSelectedCard this neither drops
// nor moves it; it only tells the match and waits for the landing.
void Player::RegisterNewCardMove(Card* card) {
    RestoreCardColor();
    SetCardOnAction(card);
    if (card == nullptr) return;
    ApplyDiscardToMatch(card);
    RegisterFinishMove(card);
}

void Player::ApplyDiscardToMatch(const Card* card) {
    // The discard a knock or a gin makes is the declaration's own, which the match has made.
    if (gameManager != nullptr && gameManager->gamePhase() == GamePhase::Discard)
        gameManager->ApplyToMatch(this, rules::MoveKind::Discard, card);
}

// --- Choosing cards --------------------------------------------------------------------------

bool Player::IsValidCardToDiscard(const Card* card) const {
    // After taking a seven from the discard pile, that seven is the card on action and
    // lastCardIsTakenFromDeck is false, so it is refused while the other cards pass. After a stock
    // draw the second test is true and the drawn card may go too.
    return card != _cardOnAction || lastCardIsTakenFromDeck;
}

Card* Player::CardWithFace(CardFace face) const {
    if (myHand == nullptr) return nullptr;
    for (Card* card : myHand->GetCardsFromZone())
        if (card->face() == face) return card;
    return nullptr;
}

Card* Player::GetBiggestCardFromHand() const {
    if (myHand == nullptr) return nullptr;
    const std::vector<Card*> cards = myHand->GetNotSequencedCards();
    // Taking the front relies on GetNotSequencedCards listing the highest rank first.
    return cards.empty() ? nullptr : cards.front();
}

bool Player::CheckIfCardIsFromDeck(const ITakeCard* cardPile) const {
    // The pile's actual type decides, so a null pile counts as not being the stock.
    return dynamic_cast<const Deck*>(cardPile) != nullptr;
}

void Player::UnlockHand() {
    if (myHand != nullptr) myHand->UnlockZone();
}

// --- Score and panel -------------------------------------------------------------------------

int32_t Player::GetScore() const {
    // The panel holds the score, not the seat: without a panel the score reads 0 and AddScore has
    // no effect.
    return playerUI != nullptr ? playerUI->GetScore() : 0;
}

void Player::AddScore(int32_t score) {
    if (playerUI != nullptr) playerUI->AddScore(score);
}

int32_t Player::GetPlayerExpPointForThisGame() const {
    return GetScore() * Constants::EXP_MULTIPLIER;
}

engine::Sprite Player::GetPlayerAvatar() const {
    if (playerUI == nullptr || playerUI->playerAvatar == nullptr) return {};
    return playerUI->playerAvatar->sprite;
}

void Player::SetPlayerAvatar(int32_t id) {
    if (playerUI != nullptr) playerUI->RefreshAvatar(id);
}

void Player::StartTimer() {
    if (playerUI != nullptr) playerUI->StartTimer();
}

void Player::StopTimer() {
    if (playerUI != nullptr) playerUI->StopTimer();
}

bool Player::TimeIsOver() const {
    return playerUI != nullptr && playerUI->TimeIsOver();
}

bool Player::CheckIfPlayerHasEnoughScoreToWinGame() const {
    // A quick game has no points target, so any score is enough. Otherwise the bid sets it: with
    // 100 points to win, 100 passes and 99 does not. Without a bid the target is 0.
    if (gameManager == nullptr || gameManager->gameType() == GameType::Quick) return true;
    const auto& bid = gameManager->bid();
    return GetScore() >= (bid ? bid->pointsToWin() : 0);
}

void Player::WinGame() {
    // Against a bot either seat's win raises the callback; in other games only the human seat's
    // does.
    if (IsThisGamePlayerSeat() || (gameManager != nullptr && gameManager->IsGameWithBot())) {
        OnPlayerWonGameCB.Invoke();
    }
}

// --- Helpers ---------------------------------------------------------------------------------

bool Player::IsThisGamePlayerSeat() const {
    return gameManager != nullptr && gameManager->IsThisGamePlayer(this);
}

void Player::RestoreCardColor() {
    // Works on the current card on action, so callers run it before SetCardOnAction replaces that
    // card; otherwise the old card would stay grey.
    if (_cardOnAction != nullptr && IsThisGamePlayerSeat()) _cardOnAction->NormalColorCard();
}

void Player::RunTimerWithAction(std::function<void()> action) {
    // The hand is locked at once, not when the delay ends, so that no touch can start a move in
    // between.
    if (myHand != nullptr) myHand->LockZone();
    RunLater(Constants::AUTOTURN_DELAY, [this, action = std::move(action)] {
        if (GameIsRunning() && action) action();
    });
}

void Player::RunLater(float seconds, std::function<void()> action) {
    engine::Scene* table = scene();
    if (table == nullptr) {
        engine::Log::Error("A seat without a table cannot wait to act");
        return;
    }
    // Nobody keeps this timer: the seat's lifetime is what cancels it.
    [[maybe_unused]] const engine::Timer pending(
        *table, seconds, lifetime_.Guard([action = std::move(action)] {
            if (action) action();
        }));
}

void Player::RegisterFinishMove(Card* card) {
    // FinishMove unregisters with this same owner and name, so the two keys must stay identical or
    // the hook would remain on the card after the move.
    card->RegisterAction(lifetime_.Guard([this] { FinishMove(); }), {this, "FinishMove"});
}

bool Player::GameIsRunning() const {
    // A seat without a match controller counts as not running, so its delayed actions are dropped.
    return gameManager != nullptr && gameManager->gamePhase() != GamePhase::GameEnded;
}
