#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/CallbackList.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "scoring/PlayerCardsArea.h"
#include "scoring/RoundEndTimeline.h"
#include "scoring/RoundResult.h"
#include "shell/IHUD.h"

namespace engine {
class CloneMap;
class GameObject;
}  // namespace engine
class Hand;
class Player;
class ScoreBall;

// The screen shown when a round has been ended by a knock, a gin or a big gin. It lays both
// hands out as melds and deadwood, lets the defender lay cards off after a knock, scores the
// round (knock, undercut, gin, big gin, the stake's round bonus), and then has the match
// controller deal the next round or closes the game and settles the coin balance by the
// difference of the final scores. Opens by itself when the match controller asks for it.
class RoundEndScreen : public engine::Cloneable<RoundEndScreen, IHUD> {
public:
    RoundEndScreen() = default;
    // A copy shows no round: it has its own areas and no winner yet.
    RoundEndScreen(const RoundEndScreen& other);
    ~RoundEndScreen() override;

    // The scene's round end screen: set on creation, cleared when it goes.
    static inline RoundEndScreen* instance = nullptr;

    // Slot 0 shows the human's hand, slot 1 the opponent's.
    std::array<PlayerCardsArea, 2> playerCardsAreas;
    // The points of the round being scored.
    int32_t totalScore = 0;
    // Slots of this screen; after an undercut exchanged, so the defender is the winner.
    PlayerCardsArea* winner = nullptr;
    PlayerCardsArea* loser = nullptr;
    // Hidden while a round is shown; shown when the game is over.
    engine::GameObject* returnBackButton = nullptr;
    engine::GameObject* playNextGame = nullptr;

    // Raised once a round is settled: after the coin settlement at the end of a game, or just
    // before the next round is dealt.
    engine::CallbackList<const RoundResult&> OnRoundScoredCB;

    // Shows the screen and plays the round end of the hands [human, opponent].
    void EndRound(std::array<Hand*, 2> playersHand);
    void AssignWinnerAndLoserOfTheMatch(Player* firstPlayer);
    void CalculatePoints();
    bool CheckIfIsItUndercut(int32_t totalPoints) const { return totalPoints <= 0; }
    void SwapPlayers();
    void AddAndShowBonusRoundPoints();
    // The winner's label shows the winner's total.
    void RefreshScore();
    // `ball` carries totalScore to the winner's label in 1 s and refreshes it there.
    void TransferPoints(ScoreBall* ball);
    bool CheckIfMatchIsOver() const;
    // The coin settlement at the end of a game: the balance moves by the human's total less
    // the opponent's, and is saved with the player record. "calculateResult error!" and no
    // change when a number cannot be read.
    void calculateResult();
    // The two buttons, 0.5 s from now.
    void endSHowButton();

    // --- The two buttons -------------------------------------------------------------------

    // Back to the lobby, with every other screen off.
    void ReturnToLobby();
    // A new game, as the lobby starts one (the balance is checked there).
    void PlayNextGame();

    // The result of the last round end so far.
    const RoundResult& lastResult() const { return result_; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine EndRoundAnimation(std::array<Hand*, 2> playersHand);
    engine::Routine endSHowButtonIEnumerator(RoundEndTimeline timeline);
    void ShowPlayers(const std::array<Hand*, 2>& playersHand);
    void FinishRound(const RoundEndTimeline& timeline);
    void ShowButtons(bool visible);
    void ResetBalls();
    // The game is still at this round's end: nothing has closed or restarted it meanwhile.
    bool RoundIsStillOn() const;
    bool IsSeated(const Player* player) const;
    static void ShowBanner(const std::string& text);
    void SubscribeToMatchController();
    void UnsubscribeFromMatchController();
    void RecordScores();

    engine::RoutineHandle roundEnd_;
    RoundResult result_;
    GameManager* subscribedManager_ = nullptr;
    std::shared_ptr<bool> lifeToken_ = std::make_shared<bool>(true);
};
