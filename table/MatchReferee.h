#pragma once

#include <cstdint>
#include <optional>

#include "engine/CallbackList.h"
#include "rules/Enumerations.h"

namespace engine {
class Scene;
}

class Card;
class Player;

// What the table asks of the match being played on it: whether a card may be discarded now
// and where a chosen or dropped card goes; the knock button's declaration, the end of a game
// for the turn timer and the points a game is played to for the score bars. The match
// controller answers; the table finds it per scene, so it need not know the controller, its
// seats or its piles.
class MatchReferee {
public:
    virtual ~MatchReferee() = default;

    // The human's discard turn, with time left on the clock.
    virtual bool IsHumansDiscardTurn() const = 0;
    // `card` may leave its hand this turn (it is not the card just taken from the pile).
    virtual bool IsValidCardToDiscard(Card* card) const = 0;
    // A discard the player tried was refused (the card just taken from the pile).
    virtual void RefuseDiscard() = 0;
    // A raised card tapped again: discarded when the rules allow it now.
    virtual void TryDiscardCard(Card* card) = 0;
    // A card raised in the human's hand, the one a later tap on the pile discards.
    virtual void TryAddThisCardAsThisPlayerZoomedCard(Card* card) = 0;
    // A card dropped on a zone: the seat on turn records the move.
    virtual void RegisterDroppedCard(Card* card) = 0;
    // The round ends by a knock, gin or big gin; Undercut is no declaration.
    virtual void Declare(WinType type) = 0;
    // The points the game is played to, once its stake is known.
    virtual std::optional<int32_t> PointsToWin() const = 0;
    // `owner` is the human, on turn with time left, and may end the round now: it has drawn
    // and that draw has finished (false for none).
    virtual bool HumanMayEndTheRound(const Player* owner) const = 0;
    // Raised when a round ends and when a game is closed.
    virtual engine::CallbackList<>& GameFinishedList() = 0;

    // The referee registered in `scene`, if any.
    static MatchReferee* InScene(const engine::Scene& scene);
};
