#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "rules/EndOffer.h"
#include "rules/Enumerations.h"
#include "table/DeadwoodCounter.h"
#include "table/IResettable.h"

namespace engine {
class Text;
}
class Card;
class Hand;
class MatchReferee;
class WinGameButton;
class ScoreAnimation;

// The deadwood counter of a hand (on the hand's own object). After every re-layout of the hand
// it adds up the points of the cards outside melds, shows them, works out whether the hand's
// owner may end the round now (knock, gin or big gin) and offers or withdraws the knock button.
class Deadwood : public engine::Cloneable<Deadwood>, public IResettable, public DeadwoodCounter {
public:
    Deadwood() = default;
    // A copy takes the scene references; the counts and the running animation stay here.
    Deadwood(const Deadwood& other);
    ~Deadwood() override;

    // Shows the count; without one no count is shown.
    engine::Text* deadwoodStatusTxt = nullptr;
    // Run when the points animation has shown the last card.
    engine::CallbackList<> OnDeadwoodAnimationFinishedCB;
    int32_t deadwoodPoints = 0;
    Hand* hand = nullptr;
    // The scene object "KnockBtn": one button shared by both hands.
    WinGameButton* winGameBtn = nullptr;
    // The asset name of the floating label template of the points animation.
    std::string scoreTemplate;
    // Result of the last availability test: the owner may end the round now.
    bool canWin = false;
    // The labels created by the running points animation; each leaves the list when it goes.
    std::vector<ScoreAnimation*> scoreAnimations;
    engine::RoutineHandle pointsAnimation;

    // Recounts, refreshes the label and shows or hides the knock button.
    void RefreshDeadwoodPoints() override;
    // "  DEADWOOD <points>/10" on the label, when there is one.
    void RefreshDeadwoodText();
    // Puts this hand's win type and knock score on the button, updates canWin, and answers
    // whether the button should be offered now (canWin, and the human is on turn with time).
    bool CheckIfKnockIsAvailable();
    // Knock with more than one card outside melds, Gin with one, BigGin with none.
    WinType GetWinType() const;
    // When canWin: ends the round through the match controller with this hand's own type (a
    // computer opponent's declaration; the human taps the button).
    bool PlayerCanWinNow();
    int32_t GetDeadwoodScore();

    // The animated count of the deadwood, card by card (ShowDeadwoodPointsAnimation).
    void RunDeadwoodPointsAnimation() override;
    // Stops the count and removes its labels.
    void StopDeadwoodScoreAnimation() override;
    engine::CallbackList<>& AnimationFinishedList() override { return OnDeadwoodAnimationFinishedCB; }

    // No points, then a refresh.
    void ResetState() override;
    void RegisterResetable() override;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Takes the hand of the same object and recounts after each of its re-layouts.
    void BindHand();
    engine::Routine ShowDeadwoodPointsAnimation();
    void SpawnScoreLabel(Card& card);
    void ForgetScoreAnimation(ScoreAnimation* label);
    // Lazy look-ups: the button and the controller may be created after this counter.
    WinGameButton* KnockButton();
    MatchReferee* Referee();

    // What the rules offer the hand as its cards lie now (its melds as found).
    rules::EndOffer CurrentOffer() const;

    // What the last availability test found for this hand, declared by PlayerCanWinNow even
    // when the other hand has refreshed the shared button since.
    WinType lastWinType_ = WinType::Knock;
};
