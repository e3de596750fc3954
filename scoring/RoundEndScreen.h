#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/CallbackList.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Subscription.h"
#include "engine/ui/UiScreen.h"
#include "rules/RoundScore.h"
#include "scoring/MeldArea.h"
#include "scoring/PlayerCardsArea.h"
#include "scoring/RoundEndTimeline.h"
#include "scoring/RoundResult.h"

namespace engine {
class CloneMap;
class GameObject;
}  // namespace engine
class Card;
class GameManager;
class Hand;
class Player;
class ScoreBall;

// What the round end screen tells the game: Done once it has shown and scored a round (the
// game deals the next round, or closes the game the round ended), Next for PLAY NEXT GAME, Lobby
// for the way back to the lobby. The app acts on it (RoundEndLinks).
enum class RoundEndReport { Done, Next, Lobby };

// The screen shown when a round has been ended by a knock, a gin or a big gin. It shows the
// round's result as the match decided it (the outcome it is given; decided from the hands as
// they stand only for a table the match no longer follows): lays both hands out as melds and
// deadwood, flies the defender's layoffs after a knock, shows the points (knock, undercut, gin,
// big gin, the stake's round bonus), reports Done, and at the end of the game settles the coin
// balance by the difference of the final scores and shows its two buttons. Opens by itself when
// the match controller asks for it, and asks nothing of it: what comes next is reported. Its
// banners go through the match controller's; the wallet and the player record lie beyond the
// table and are reached through the callbacks below, which the app wires.
class RoundEndScreen : public engine::Cloneable<RoundEndScreen, engine::UiScreen> {
public:
    RoundEndScreen() = default;
    // A copy shows no round: it has its own areas and no winner yet.
    RoundEndScreen(const RoundEndScreen& other);
    ~RoundEndScreen() override;

    // The scene's match controller, found on creation when the scene set none.
    GameManager* gameManager = nullptr;

    // --- Beyond the table (each may be none: unwired, there is no wallet, record or lobby) --

    // The wallet's balance in whole coins; none when its text is no whole number.
    std::function<std::optional<int32_t>()> readBalance;
    // Writes a settled balance into the wallet, whose display catches up, and gives back the
    // wallet's text: the balance as the game keeps it. None when there is no wallet.
    std::function<std::optional<std::string>(int32_t balance)> writeBalance;
    // Saves the wallet's text with the player record; false when there is no record.
    std::function<bool(const std::string& balanceText)> saveBalance;
    // Whether the player may have the game's deal again (a guest; a signed-in player's deals
    // are the server's); unwired, nobody may.
    std::function<bool()> mayReplayDeal;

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
    // Shown with the two when mayReplayDeal says so.
    engine::GameObject* replayDealButton = nullptr;

    // Raised once a round is settled: after the coin settlement at the end of a game, or just
    // before the next round is dealt.
    engine::CallbackList<const RoundResult&> OnRoundScoredCB;
    // Raised when a round end has been decided, before any of it is shown.
    engine::CallbackList<const rules::RoundOutcome&> OnRoundDecidedCB;
    // What comes next, as the screen reports it (see RoundEndReport).
    engine::CallbackList<RoundEndReport> OnReportCB;

    // The result of the round being shown, as the rules decided it when the round end began.
    const rules::RoundOutcome& outcome() const { return outcome_; }

    // Shows the screen and plays the round end of the hands [human, opponent] with the outcome
    // the match gave; without one it is decided from the hands.
    void EndRound(std::array<Hand*, 2> playersHand,
                  std::optional<rules::RoundOutcome> given = std::nullopt);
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
    // The coin settlement at the end of a game: SettleCoins by the round's coin change.
    void calculateResult();
    // The balance (the wallet's text) moves by `coinChange` (the human's total less the
    // opponent's) and is saved with the player record. "calculateResult error!" and no change
    // when the balance cannot be read or would leave the range of a whole-coin balance.
    void SettleCoins(int64_t coinChange);

    // --- The two buttons -------------------------------------------------------------------

    // The screen goes and reports Lobby: back to the lobby (a game still running is closed).
    void ReturnToLobby();
    // The screen goes and reports Next: a new game, as the lobby starts one.
    void PlayNextGame();
    // A new game dealt as the one that ended: from its seed, with the same seat dealt first,
    // started as PlayNextGame starts one (reporting Next). A start that was refused leaves no
    // replay waiting for the next game.
    void ReplayDeal();

    // The result of the last round end so far.
    const RoundResult& lastResult() const { return result_; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine EndRoundAnimation(std::array<Hand*, 2> playersHand,
                                      std::optional<rules::RoundOutcome> given);
    // The two buttons, 0.5 s after the timeline's now.
    engine::Routine ShowButtonsAfterPause(RoundEndTimeline timeline);
    void ShowPlayers(const std::array<Hand*, 2>& playersHand);
    // The layoffs and the score of the round from the hands' melded and unmatched cards, by
    // slot; the match controller's round winner is the declarer.
    void DecideRound(const std::array<std::vector<Card*>, 2>& melded,
                     const std::array<std::vector<Card*>, 2>& unmatched,
                     const std::optional<rules::RoundOutcome>& given);
    // Logs a fault when the rows' deadwood differs from what the round was decided on.
    void CheckRowsAgree(int32_t winnerRow, int32_t loserRow) const;
    // Logs a fault when the hands as they lie score the round otherwise than `decided`.
    void CompareWithTheHands(const rules::RoundOutcome& decided) const;
    void FinishRound(const RoundEndTimeline& timeline);
    void ShowButtons(bool visible);
    void ResetBalls();
    // The table's pace for the waits (1 without a TablePace in the scene).
    float PaceScale() const;
    // The game is still at this round's end: nothing has closed or restarted it meanwhile.
    bool RoundIsStillOn() const;
    bool IsSeated(const Player* player) const;
    void ShowBanner(const std::string& text) const;
    std::optional<int32_t> Balance() const;
    void SubscribeToMatchController();
    void RecordScores();

    engine::RoutineHandle roundEnd_;
    RoundResult result_;
    rules::RoundOutcome outcome_;
    MeldArea::LayoffPlan layoffs_;
    engine::Subscription endRoundSubscription_;
    engine::Lifetime lifetime_;
};
