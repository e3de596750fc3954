#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "players/BotPlayer.h"

// A seat whose moves arrive from outside as queued actions, replayed one at a time: the next
// starts only when the running one has finished (FinishAction, or the landing of its card)
// and never after the game has ended. Its own turn timer makes no move.
class DummyPlayer : public BotPlayer {
public:
    explicit DummyPlayer(Deck* deck);

    // First in, first out.
    std::deque<std::function<void()>> opponentActionsQueue;
    // One queued action is running.
    bool isOnAction = false;

    // Appends `action` and starts it when nothing else is running.
    void QueueAction(std::function<void()> action);
    // Starts the next queued action when none is running and the game has not ended.
    void RunNextAction();
    // Passes on the upcard, shows "OPPONENT PASSED", then the next action.
    void PassAction();
    // Lifts the card with that number in the hand, then the next action.
    void ZoomCard(int32_t gameActionParameter);
    // The running action is done: the next one.
    void FinishAction();

    // Only logs: the replayed side makes its own moves.
    void PerformAction() override;
    // The Player behaviour, then the next action.
    void FinishMove() override;
    // Empties the queue.
    void ResetState() override;
};
