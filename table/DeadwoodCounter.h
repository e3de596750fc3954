#pragma once

#include "engine/CallbackList.h"

// The count of a hand's points outside melds, on the same object as the hand: recounted after
// every move, and shown card by card at the end of a round.
class DeadwoodCounter {
public:
    virtual ~DeadwoodCounter() = default;

    // Recounts, refreshes the label and offers or withdraws ending the round.
    virtual void RefreshDeadwoodPoints() = 0;
    // The animated count of the deadwood, card by card.
    virtual void RunDeadwoodPointsAnimation() = 0;
    // Stops the count and removes its labels.
    virtual void StopDeadwoodScoreAnimation() = 0;
    // Run when the points animation has shown the last card.
    virtual engine::CallbackList<>& AnimationFinishedList() = 0;
};
