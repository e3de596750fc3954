#pragma once

#include "players/Player.h"
#include "rules/BotPolicy.h"

// The computer opponent at the opponent's panel ("EnemyUI"), of one strength. It decides
// nothing itself: after its thinking delay the match controller asks the strength's policy
// (rules::Choose over what this seat may see, drawn from the game's one generator) and hands
// the answer to PlayMove, which plays it with the bot's presentation: "OPPONENT PASSED" on a
// pass, a discard let go at once or after showing the card lifted for a moment, a declaration
// through the controller. It never acts on touches; its name and look are the game's.
class BotSeat : public Player {
public:
    // A lifted card is discarded this long after it was raised.
    static constexpr float kZoomedDiscardDelay = 0.45f;

    BotSeat(Deck* deck, rules::BotLevel level);

    rules::BotLevel level() const { return level_; }
    // The hard bot plays with open information.
    bool seesOpenInformation() const { return rules::PlaysWithOpenInformation(level_); }

    // The opponent's panel, with the automatic move as the timer's finished action and no
    // ending action.
    void InitPlayerUI() override;
    void PlayMove(const rules::Move& move) override;

private:
    // Discards cardOnAction at once, or (at 50 %) lifts it in the hand first and discards it
    // kZoomedDiscardDelay later.
    void ZoomOrDiscardCard();
    // "OPPONENT PASSED" on the table's banner for 2 s, when the scene has one.
    void ShowOpponentPassed() const;

    rules::BotLevel level_;
};
