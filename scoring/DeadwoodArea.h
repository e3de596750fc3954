#pragma once

#include <cstdint>

#include "engine/Routine.h"
#include "scoring/CardsArea.h"

namespace engine {
class CloneMap;
}
class RoundEndTimeline;
class ScoreBall;

// A player's deadwood row on the round end screen, with its master ball (the child "CircleBG"
// of the row's parent) that counts the row's points.
class DeadwoodArea : public engine::Cloneable<DeadwoodArea, CardsArea> {
public:
    // Found on creation when the scene set none, and hidden at once.
    ScoreBall* scoreBall = nullptr;

    // The points of the cards now in the row; the master ball shows them and sets off for the
    // meeting point.
    int32_t CalculateDeadwood();
    // The master ball comes up at 0; each child jumps in turn, 0.5 s apart, and each card sends
    // a small ball with its points into the master ball.
    engine::Routine AnimateDeadwoodCards();
    engine::Routine AnimateDeadwoodCards(RoundEndTimeline& timeline);
    // The master ball's label shows its points less `layoffPoints`; its points stay.
    void UpdateBallPoints(int32_t layoffPoints);

    // The sum of the card points (held to 10 a card) of the row's cards.
    int32_t CountDeadwood() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    void SendSmallBall(Card& card);
};
