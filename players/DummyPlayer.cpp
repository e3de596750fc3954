/*
 * Replays queued moves one at a time: isOnAction blocks the next start until FinishAction clears
 * it and pulls the next action from the queue.
 */
#include "players/DummyPlayer.h"

#include <utility>

#include "engine/Log.h"
#include "match/GameManager.h"
#include "table/Hand.h"

DummyPlayer::DummyPlayer(Deck* deck) : BotPlayer(deck) {}

void DummyPlayer::QueueAction(std::function<void()> action) {
    if (!action) return;
    opponentActionsQueue.push_back(std::move(action));
    RunNextAction();
}

void DummyPlayer::RunNextAction() {
    if (opponentActionsQueue.empty() || isOnAction || !GameIsRunning()) return;
    // The action leaves the queue and the flag is set before it runs, because it may finish at
    // once and start the next one from inside this call.
    std::function<void()> action = std::move(opponentActionsQueue.front());
    opponentActionsQueue.pop_front();
    isOnAction = true;
    action();
}

void DummyPlayer::PassAction() {
    if (gameManager != nullptr) gameManager->OnPass();
    ShowOpponentPassed();
    FinishAction();
}

void DummyPlayer::ZoomCard(int32_t gameActionParameter) {
    if (myHand != nullptr) myHand->ZoomCard(gameActionParameter);
    // Runs even without a hand, or the queue would stall.
    FinishAction();
}

void DummyPlayer::FinishAction() {
    isOnAction = false;
    RunNextAction();
}

void DummyPlayer::PerformAction() {
    engine::Log::Info("Koniec czasu przeciwnika");
}

void DummyPlayer::FinishMove() {
    // The base work comes first, since FinishAction may immediately start another move.
    Player::FinishMove();
    FinishAction();
}

void DummyPlayer::ResetState() {
    opponentActionsQueue.clear();
    isOnAction = false;
}
