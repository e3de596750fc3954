#pragma once

#include <string>

#include "players/Player.h"

// A seat that decides by itself: it sits at the opponent's panel and traces its reasoning in
// the debug log. It never acts on touches.
class BotPlayer : public Player {
public:
    explicit BotPlayer(Deck* deck);

    // The opponent's panel "EnemyUI", with the automatic move as the timer's finished action
    // and no ending action.
    void InitPlayerUI() override;
    // Writes `decision` to the debug log; nothing depends on it.
    void SayBotDecision(const std::string& decision) const;

protected:
    // "OPPONENT PASSED" on the table's banner for 2 s, when the scene has one.
    void ShowOpponentPassed() const;
};
