#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Lifetime.h"
#include "engine/ui/Sprite.h"
#include "rules/CardFace.h"
#include "rules/Move.h"

namespace engine {
class Scene;
}

class Card;
class Deck;
class DiscardPile;
class GameManager;
class Hand;
class ITakeCard;
class PlayerUI;

// One seat at the table: the human's seat and the base of the computer opponent's (BotSeat).
// It plays moves on the table (pass, take the upcard, draw from a pile, discard). The human's
// touches use the same operations as the moves the match controller chooses: the bot's, and
// the turn played for a human whose time ran out (rules policies over the seat's view, drawn
// from the game's one generator). A seat decides nothing itself.
//
// A move is finished when the moved card's flight has landed: FinishMove then raises
// OnFinishMoveCB, where the match controller starts the next phase.
//
// Not a component: the match controller owns the seats of the running game and replaces them
// with each new game. Delayed work and card callbacks check that the seat still exists, so a
// seat may go while a card of its last move is still in flight.
class Player {
public:
    explicit Player(Deck* deck);
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // --- Fields, in declaration order --------------------------------------------------------

    // Run when a move of this seat is finished.
    engine::CallbackList<> OnFinishMoveCB;

    const std::string& name() const { return _name; }
    // Also shows the name on the seat's panel.
    void SetName(const std::string& newName);

    int32_t avatarID() const { return avatarID_; }
    void SetAvatarID(int32_t id) { avatarID_ = id; }

    // Written by SitAt, or by AssignHand.
    Hand* myHand = nullptr;
    Deck* deck = nullptr;
    // Found in the scene by the constructor.
    DiscardPile* discardPile = nullptr;
    GameManager* gameManager = nullptr;

    // The card of the move in progress: the card just drawn, or the card being discarded. It
    // keeps its card after the move, which is what makes a card just taken from the discard
    // pile undiscardable for the rest of the turn.
    Card* cardOnAction() const { return _cardOnAction; }
    // Also marks the seat busy (inAction).
    void SetCardOnAction(Card* card);

    // The last card drawn came from the stock pile.
    bool lastCardIsTakenFromDeck = false;
    // The seat's panel (name, avatar, score, turn timer); none when the scene has no panel.
    PlayerUI* playerUI = nullptr;
    // From the start of a take or a discard until FinishMove.
    bool inAction = false;
    // The card the human has lifted in the hand as the candidate for discarding.
    Card* zoomedCard = nullptr;

    // Raised by WinGame of this seat; the player record counts the won game from here.
    engine::CallbackList<> OnPlayerWonGameCB;

    // --- Virtual operations, in slot order ---------------------------------------------------

    // Binds the seat's panel: the human's "PlayerUI" with the automatic move as the timer's
    // finished action and the pile hint as its ending action.
    virtual void InitPlayerUI();
    // The turn played for a seat whose time ran out: the move the current phase asks for,
    // chosen by the match controller 0.33 s from now, with the hand locked meanwhile.
    virtual void PerformAction();
    // Plays `move`, a move the match controller chose for this seat (its policy's answer), on
    // the table: a pass, a draw from the pile it names, the discard of the card with its face.
    // The human's seat never declares; a bot overrides this for its own presentation.
    virtual void PlayMove(const rules::Move& move);
    // The moved card has landed: unhook from it, unlock the hand, raise OnFinishMoveCB.
    virtual void FinishMove();
    // Nothing for the human's seat.
    virtual void ResetState();

    // --- Moves -------------------------------------------------------------------------------

    void AssignHand(Hand* hand) { myHand = hand; }
    // This seat plays `hand`, and the hand knows it as its owner.
    void SitAt(Hand* hand);

    void TakeStockPile();
    void TakeDiscardPile();
    // Draws the top card of `cardPile` into the hand; the move ends when it has landed.
    void TakeCard(ITakeCard* cardPile);

    // The card of the hand with that number, without the discard rule; none held: nothing.
    void Discard(int32_t cardID);
    // `card`, when the discard rule allows it; otherwise nothing.
    void Discard(Card* card);
    // The lifted candidate, while it is still lifted.
    void DiscardZoomedCard();
    // cardOnAction flies to the discard pile; the move ends when it has landed.
    void DiscardSelectedCard();
    // The highest unmatched card, for a knock or a gin: skips the discard rule.
    void DiscardBiggestCard();

    // The human has dropped `card` on the discard pile by dragging.
    void RegisterNewCardMove(Card* card);
    void RegisterZoomedCard(Card* card) { zoomedCard = card; }

    // --- Choosing cards ----------------------------------------------------------------------

    // The card just taken from the discard pile may not be discarded in the same turn.
    bool IsValidCardToDiscard(const Card* card) const;
    // The card of the hand with that face; none when the hand holds no such card.
    Card* CardWithFace(CardFace face) const;
    // The first unmatched card (highest rank first); none when every card is melded.
    Card* GetBiggestCardFromHand() const;
    bool CheckIfCardIsFromDeck(const ITakeCard* cardPile) const;

    // The hand takes touches again.
    void UnlockHand();

    // --- Score and panel ---------------------------------------------------------------------

    int32_t GetScore() const;
    void AddScore(int32_t score);
    int32_t GetPlayerExpPointForThisGame() const;
    // The picture shown on the panel; an empty picture without a panel.
    engine::Sprite GetPlayerAvatar() const;
    void SetPlayerAvatar(int32_t id);
    void StartTimer();
    void StopTimer();
    // False without a panel: a seat with no timer never runs out of time.
    bool TimeIsOver() const;

    bool CheckIfPlayerHasEnoughScoreToWinGame() const;
    void WinGame();
    void LoseGame() {}

protected:
    // Does not bind a panel: for subclasses that bind their own once they are constructed
    // (a virtual call from the base constructor would bind the human's panel).
    struct DeferPanelBinding {};
    Player(Deck* deck, DeferPanelBinding);
    // The scene the seat plays in: its stock's, else its hand's; none for a seat of a test
    // without either.
    engine::Scene* scene() const;

    // The human's seat (the owner of the match controller's human hand).
    bool IsThisGamePlayerSeat() const;
    // Gives a greyed card just taken from the discard pile its normal colour back.
    void RestoreCardColor();
    // Locks the hand, then runs `action` after AUTOTURN_DELAY unless the game has ended.
    void RunTimerWithAction(std::function<void()> action);
    // A discard of `card` has started: the match plays it (in the discard phase only).
    void ApplyDiscardToMatch(const Card* card);
    // Runs `action` after `seconds` of game time while this seat still exists.
    void RunLater(float seconds, std::function<void()> action);
    // Adds this seat's FinishMove to the card's finish callbacks.
    void RegisterFinishMove(Card* card);
    // The game is not over (none, or not GameEnded).
    bool GameIsRunning() const;

    // Ends with the seat: its delayed work and the callbacks it leaves with panels and cards
    // (which outlive the seats) do nothing then.
    engine::Lifetime lifetime_;

private:
    void FindSceneObjects();

    std::string _name;
    int32_t avatarID_ = 0;
    Card* _cardOnAction = nullptr;
};
