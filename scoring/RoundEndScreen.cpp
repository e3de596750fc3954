/*
 * Plays a finished round on the round end screen, from dealing both hands into rows to adding up
 * points, the bonus and, when the game is over, the coins. The match controller's event leads to
 * EndRound, which starts EndRoundAnimation, and that routine runs the steps in a fixed order with
 * timed waits between them. The score is settled in outcome_ before the first card flies; rows,
 * balls and banners only show it. The winner and loser pointers begin as declarer and defender and
 * change places on an undercut, so their meaning depends on how far the routine has got. The facts
 * gathered in result_ go to the OnRoundScoredCB listeners at the end.
 */
#include "scoring/RoundEndScreen.h"

#include <algorithm>
#include <optional>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/GameObjectSearch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "rules/Bid.h"
#include "scoring/DeadwoodArea.h"
#include "scoring/MeldArea.h"
#include "scoring/PointsMeetTransformPoint.h"
#include "scoring/ScoreBall.h"
#include "table/Card.h"
#include "table/Constants.h"
#include "table/Hand.h"
#include "table/TablePace.h"

namespace {

// The banner time is shorter than the pause after the points, so at a pace scale of 1 the win type
// banner has had its time before the bonus banner replaces it.
constexpr float kBannerTime = 2.0f;
constexpr float kBeforeScoringPause = 0.5f;
constexpr float kAfterPointsPause = 3.0f;
constexpr float kAfterBonusPause = 3.0f;

}  // namespace

// The winner and loser pointers are not taken over, because they point into the other screen's own
// playerCardsAreas. The running routine, the subscription and the round's result stay behind too.
RoundEndScreen::RoundEndScreen(const RoundEndScreen& other)
    : Cloneable(other),
      gameManager(other.gameManager),
      readBalance(other.readBalance),
      writeBalance(other.writeBalance),
      saveBalance(other.saveBalance),
      mayReplayDeal(other.mayReplayDeal),
      playerCardsAreas(other.playerCardsAreas),
      returnBackButton(other.returnBackButton),
      playNextGame(other.playNextGame),
      replayDealButton(other.replayDealButton) {
    // Players belong to the match controller and are set again at each round end by ShowPlayers,
    // so a copy starts without them.
    for (PlayerCardsArea& area : playerCardsAreas) area.player = nullptr;
}

RoundEndScreen::~RoundEndScreen() = default;

void RoundEndScreen::Awake() {
    if (!gameManager) gameManager = GameManager::InScene(scene());
    if (!gameManager) gameManager = scene().FindObjectOfType<GameManager>(true);
    // A second screen would play every round end a second time over the same cards.
    if (scene().Registered<RoundEndScreen>()) {
        engine::Log::Error("RoundEndScreen: the scene has a round end screen already; " +
                           gameObject().name() + " stays unused");
        // Returning before Register and the subscription is what keeps the second screen idle: no
        // round end event ever reaches it.
        return;
    }
    scene().Register(*this);
    SubscribeToMatchController();
}

void RoundEndScreen::OnDestroy() {
    scene().Unregister(*this);
    // The subscribed function captures this screen, so it has to be cancelled before the screen
    // goes away.
    endRoundSubscription_.Cancel();
    lifetime_.End();
}

void RoundEndScreen::SubscribeToMatchController() {
    if (gameManager == nullptr) {
        engine::Log::Error("RoundEndScreen: there is no match controller to open the screen");
        return;
    }
    // The hands are read when the event fires, not when subscribing, so each round end gets the
    // controller's current ones. The match's own outcome is passed along only while the match
    // follows the table; otherwise DecideRound scores from the cards alone.
    endRoundSubscription_ = gameManager->OnShowEndRoundScreenCB.Subscribe([this] {
        if (gameManager == nullptr) return;
        std::optional<rules::RoundOutcome> given;
        if (gameManager->matchFollowsTable()) given = gameManager->match().roundEnd.outcome;
        EndRound({gameManager->thisPlayerHand, gameManager->otherPlayerHand}, given);
    });
}

// --- The round end ------------------------------------------------------------------------

void RoundEndScreen::EndRound(std::array<Hand*, 2> playersHand,
                              std::optional<rules::RoundOutcome> given) {
    // Everything the routine later uses without a test (hand, player, both rows) is checked here
    // for both slots, before the screen is switched on. A failed check therefore leaves the screen
    // as it was. Slot 0 is the human, slot 1 the opponent.
    for (size_t j = 0; j < playersHand.size(); ++j) {
        const PlayerCardsArea& area = playerCardsAreas[j];
        if (playersHand[j] == nullptr || playersHand[j]->playerOfThisHand() == nullptr) {
            engine::Log::Error("EndRound: hand " + std::to_string(j) + " has no player");
            return;
        }
        if (area.meldArea == nullptr || area.deadwoodArea == nullptr) {
            engine::Log::Error("EndRound: the screen has no rows for slot " + std::to_string(j));
            return;
        }
    }
    TurnOnScreen();
    ShowButtons(false);
    // Two of these routines at once would move the same rows and balls and could both add points,
    // so an unfinished one is stopped first.
    if (roundEnd_.IsRunning()) StopCoroutine(roundEnd_);
    roundEnd_ = StartCoroutine(EndRoundAnimation(playersHand, given));
}

// The parameters are taken by value because the routine outlives the call to EndRound; references
// to its arguments would dangle after the first wait.
engine::Routine RoundEndScreen::EndRoundAnimation(std::array<Hand*, 2> playersHand,
                                                  std::optional<rules::RoundOutcome> given) {
    RoundEndTimeline timeline(scene().clock());
    timeline.SetPace(PaceScale());
    result_ = RoundResult{};
    // This is the declared type and it stays so: an undercut is still a Knock here and is marked
    // by result_.undercut in CalculatePoints.
    if (gameManager != nullptr) result_.winType = gameManager->winType();
    winner = nullptr;
    loser = nullptr;
    totalScore = 0;
    ResetBalls();
    ShowPlayers(playersHand);

    // Both lists before any card leaves, so that the hand's state cannot shift under them.
    std::array<std::vector<Card*>, 2> melded;
    std::array<std::vector<Card*>, 2> unmatched;
    for (size_t j = 0; j < playersHand.size(); ++j) {
        melded[j] = playersHand[j]->GetSequencedCards();
        unmatched[j] = playersHand[j]->GetNotSequencedCards();
    }
    // Needs the players set by ShowPlayers and the card lists just taken, and fills layoffs_ and
    // outcome_ for the later steps.
    DecideRound(melded, unmatched, given);

    for (size_t j = 0; j < playersHand.size(); ++j) {
        PlayerCardsArea& area = playerCardsAreas[j];
        co_await area.meldArea->AnimateCardToArea(melded[j], area.startAnimPoint, timeline);
        co_await area.deadwoodArea->AnimateCardToArea(unmatched[j], area.startAnimPoint, timeline);
    }

    co_await timeline.Wait(kBeforeScoringPause);
    // From here until CalculatePoints the winner is the player who declared, even if the round
    // turns out to be an undercut. The layoff relies on this: cards go from the loser's deadwood
    // into the winner's melds, which must be the knocker's.
    AssignWinnerAndLoserOfTheMatch(playerCardsAreas[0].player);
    if (winner == nullptr) co_return;
    if (result_.winType == WinType::Knock)
        co_await winner->meldArea->LayOff(layoffs_, loser->deadwoodArea, timeline);

    co_await winner->deadwoodArea->AnimateDeadwoodCards(timeline);
    co_await loser->deadwoodArea->AnimateDeadwoodCards(timeline);
    co_await timeline.Wait(Constants::delayAfterLayoutCardAnim);

    // The waits give the game time to leave this round end. The test is repeated after each one,
    // so that a round that has been left gets no further points, bonus or coins.
    if (!RoundIsStillOn()) co_return;
    CalculatePoints();
    co_await timeline.Wait(kAfterPointsPause);
    if (!RoundIsStillOn()) co_return;
    AddAndShowBonusRoundPoints();
    co_await timeline.Wait(kAfterBonusPause);
    if (!RoundIsStillOn()) co_return;
    FinishRound(timeline);
}

void RoundEndScreen::ShowPlayers(const std::array<Hand*, 2>& playersHand) {
    for (size_t j = 0; j < playersHand.size(); ++j) {
        PlayerCardsArea& area = playerCardsAreas[j];
        // RecordScores collects the last layoff of both rows, so without this a gin would report
        // the cards laid off in an earlier knock.
        area.meldArea->ForgetLayoff();
        area.player = playersHand[j]->playerOfThisHand();
        if (area.playerAvatar != nullptr)
            area.playerAvatar->sprite = area.player->GetPlayerAvatar();
        // The total shown here is still the one before this round; RefreshScore writes the new one
        // later.
        if (area.playerScore != nullptr)
            area.playerScore->text = std::to_string(area.player->GetScore());
    }
}

// Every ball back in its place and the meeting point counting from 0, whatever an earlier
// round end that was cut short left behind.
void RoundEndScreen::ResetBalls() {
    for (PlayerCardsArea& area : playerCardsAreas)
        if (area.deadwoodArea->scoreBall != nullptr) area.deadwoodArea->scoreBall->Hide();
    if (auto* meetingPoint = scene().FindObjectOfType<PointsMeetTransformPoint>(true)) {
        // An arrival left over from a round end cut short would make the next first ball count as
        // the second of a pair and send the points on too early.
        meetingPoint->scoreBallCounter = 0;
        if (meetingPoint->scoreBall != nullptr) meetingPoint->scoreBall->Hide();
    }
}

void RoundEndScreen::FinishRound(const RoundEndTimeline& timeline) {
    result_.matchOver = CheckIfMatchIsOver();
    if (!result_.matchOver) {
        // Scores are recorded and handed out before Done is reported, since the next round is
        // dealt during that report.
        RecordScores();
        result_.coinsBefore = Balance();
        result_.coinsAfter = result_.coinsBefore;
        OnRoundScoredCB.Invoke(result_);
        // The next round is dealt meanwhile.
        OnReportCB.Invoke(RoundEndReport::Done);
        // Last: switching the screen off ends this routine.
        TurnOffScreen();
        return;
    }
    // The game is closed meanwhile (its statistics saved) before the coins are settled.
    OnReportCB.Invoke(RoundEndReport::Done);
    // Here listeners hear Done before OnRoundScoredCB, the reverse of the branch above. The coins
    // must be settled before OnRoundScoredCB because result_ carries the balance before and after.
    calculateResult();
    StartCoroutine(ShowButtonsAfterPause(timeline));
    winner->player->WinGame();
    loser->player->LoseGame();
    RecordScores();
    OnRoundScoredCB.Invoke(result_);
}

void RoundEndScreen::RecordScores() {
    result_.winner = winner->player;
    result_.loser = loser->player;
    result_.humanWon = winner == &playerCardsAreas[0];
    result_.humanScore = playerCardsAreas[0].player->GetScore();
    result_.opponentScore = playerCardsAreas[1].player->GetScore();
    result_.layoffCards.clear();
    for (const PlayerCardsArea& area : playerCardsAreas)
        for (const auto& [card, fitted] : area.meldArea->lastLayoff())
            result_.layoffCards.push_back(card);
}

float RoundEndScreen::PaceScale() const {
    const TablePace* pace = TablePace::InScene(scene());
    return pace != nullptr ? pace->delayScale() : 1.0f;
}

bool RoundEndScreen::RoundIsStillOn() const {
    // Without a match controller the answer is no, so the cards are still shown but nothing is
    // scored.
    if (gameManager != nullptr && gameManager->isRoundEnded()) return true;
    engine::Log::Info("Round end stopped: the game has left this round's end");
    return false;
}

// Only compares the pointer with the seats and never follows it, so it can be asked about a player
// whose game may have ended meanwhile.
bool RoundEndScreen::IsSeated(const Player* player) const {
    if (gameManager == nullptr || player == nullptr) return false;
    const auto& seats = gameManager->playerList;
    return std::any_of(seats.begin(), seats.end(),
                       [player](const auto& seat) { return seat.get() == player; });
}

// --- Scoring -------------------------------------------------------------------------------

void RoundEndScreen::AssignWinnerAndLoserOfTheMatch(Player* firstPlayer) {
    // Must pick the same slot as declarer in DecideRound, or layoffs_ would be flown into the
    // wrong melds. When there is no match controller, both choose slot 1.
    const bool firstWon =
        gameManager != nullptr && firstPlayer != nullptr && firstPlayer == gameManager->roundWinner;
    winner = &playerCardsAreas[firstWon ? 0 : 1];
    loser = &playerCardsAreas[firstWon ? 1 : 0];
}

void RoundEndScreen::SwapPlayers() {
    std::swap(winner, loser);
}

void RoundEndScreen::DecideRound(const std::array<std::vector<Card*>, 2>& melded,
                                 const std::array<std::vector<Card*>, 2>& unmatched,
                                 const std::optional<rules::RoundOutcome>& given) {
    const bool humanDeclared = gameManager != nullptr && playerCardsAreas[0].player != nullptr &&
                               playerCardsAreas[0].player == gameManager->roundWinner;
    const size_t declarer = humanDeclared ? 0 : 1;
    const size_t defender = 1 - declarer;

    rules::RoundScoreInput input;
    input.declarer = humanDeclared ? rules::Seat::Human : rules::Seat::Opponent;
    input.declared = result_.winType;
    // Adds up each hand's unmatched cards and takes the scores before this round. Cards worth 9, 4
    // and 3 points make a deadwood of 16.
    for (size_t j = 0; j < unmatched.size(); ++j) {
        for (const Card* card : unmatched[j]) input.deadwood[j] += card->GetCardPointsValue();
        input.scoresBefore[j] = playerCardsAreas[j].player->GetScore();
    }
    layoffs_.clear();
    // Only a knock lets the defender lay off cards. Their points leave the defender's deadwood
    // before scoring: with 16 points and a card worth 4 laid off, 12 are scored. The routine later
    // flies this same plan, so the row should end up with the same 12.
    if (result_.winType == WinType::Knock) {
        layoffs_ =
            MeldArea::PlanLayoffs(MeldArea::SequencesOf(melded[declarer]), unmatched[defender]);
        for (const auto& [card, fitted] : layoffs_)
            input.deadwood[defender] -= card->GetCardPointsValue();
    }
    input.bonusPoints =
        gameManager != nullptr && gameManager->bid() ? gameManager->bid()->bonusPoints() : 0;
    outcome_ = rules::ScoreRound(input);
    // The comparison reads outcome_ as scored from the hands, so it has to run before the given
    // outcome replaces it. On a difference the match's outcome still counts and the log tells of
    // it.
    if (given) {
        CompareWithTheHands(*given);
        outcome_ = *given;
    }
    OnRoundDecidedCB.Invoke(outcome_);
}

void RoundEndScreen::CompareWithTheHands(const rules::RoundOutcome& decided) const {
    const rules::RoundOutcome& hands = outcome_;
    if (decided.winner == hands.winner && decided.winType == hands.winType &&
        decided.points == hands.points && decided.scores == hands.scores)
        return;
    engine::Log::Error("The round end and the match score the round differently: " +
                       std::to_string(hands.points) + " " + ToString(hands.winType) +
                       " here, " + std::to_string(decided.points) + " " +
                       ToString(decided.winType) + " in the match");
}

void RoundEndScreen::CalculatePoints() {
    if (winner == nullptr || loser == nullptr) return;
    // The balls count the rows; the score is the one decided when the round end began.
    int32_t winnerRow = winner->deadwoodArea->CalculateDeadwood();
    int32_t loserRow = loser->deadwoodArea->CalculateDeadwood();
    totalScore = outcome_.points;
    switch (outcome_.winType) {
        case WinType::BigGin:
            ShowBanner("BIG GIN +" + std::to_string(Constants::BIG_GIN_SCORE) + " score");
            break;
        case WinType::Gin:
            ShowBanner("GIN +" + std::to_string(Constants::GIN_SCORE) + " score");
            break;
        case WinType::Undercut:
            ShowBanner("UNDERCUT +" + std::to_string(Constants::UNDERCUT_SCORE) + " score");
            // The defender has won, so the sides change places before any points are added. The
            // row counts must change with them, because outcome_ names its deadwood by final
            // winner: a knocker's 8 against a defender's 5 becomes winner 5, loser 8.
            SwapPlayers();
            std::swap(winnerRow, loserRow);
            result_.undercut = true;
            break;
        case WinType::Knock:
            break;
    }
    CheckRowsAgree(winnerRow, loserRow);
    result_.winnerDeadwood = outcome_.winnerDeadwood;
    result_.loserDeadwood = outcome_.loserDeadwood;
    result_.roundPoints = totalScore;
    // The points count at once, but the label keeps the old total until RefreshScore runs,
    // normally when the ball lands.
    winner->player->AddScore(totalScore);
    engine::Log::Info("Round points: " + std::to_string(totalScore) + " to " +
                      (winner == &playerCardsAreas[0] ? "the player" : "the opponent"));
}

// Only reports a difference between the rows on screen and the decided deadwood; the score is not
// changed by it.
void RoundEndScreen::CheckRowsAgree(int32_t winnerRow, int32_t loserRow) const {
    if (winnerRow == outcome_.winnerDeadwood && loserRow == outcome_.loserDeadwood) return;
    engine::Log::Error("Round end: the rows show deadwood " + std::to_string(winnerRow) + " and " +
                       std::to_string(loserRow) + ", the round was decided on " +
                       std::to_string(outcome_.winnerDeadwood) + " and " +
                       std::to_string(outcome_.loserDeadwood));
}

void RoundEndScreen::AddAndShowBonusRoundPoints() {
    if (winner == nullptr) return;
    const int32_t bonus = outcome_.bonus;
    if (bonus > 0) ShowBanner("ROUND BONUS  +" + std::to_string(bonus) + " score");
    // The bonus is added apart from outcome_.points, so a round of 20 points with a bonus of 10
    // raises the total by 30 in two steps. A bonus of 0 shows no banner.
    winner->player->AddScore(bonus);
    result_.bonus = bonus;
    RefreshScore();
}

void RoundEndScreen::RefreshScore() {
    if (winner == nullptr || winner->playerScore == nullptr || !IsSeated(winner->player)) return;
    winner->playerScore->text = std::to_string(winner->player->GetScore());
}

void RoundEndScreen::TransferPoints(ScoreBall* ball) {
    if (ball == nullptr || winner == nullptr) return;
    const engine::Vector3 label = winner->playerScore != nullptr
                                      ? winner->playerScore->transform().position()
                                      : ball->transform().position();
    // The ball carries the round's points without the bonus. It lands later, so the callback goes
    // through lifetime_, which ends in OnDestroy, and RefreshScore checks the seat again. Without
    // a score label the ball stays where it is.
    ball->ShowWithMoveOnlyAnim(totalScore, label, lifetime_.Guard([this] { RefreshScore(); }));
}

bool RoundEndScreen::CheckIfMatchIsOver() const {
    // Asking the winner is enough, since the loser gets no points in a round.
    return winner != nullptr && winner->player->CheckIfPlayerHasEnoughScoreToWinGame();
}

void RoundEndScreen::calculateResult() {
    SettleCoins(outcome_.coinChange);
}

std::optional<int32_t> RoundEndScreen::Balance() const {
    return readBalance ? readBalance() : std::nullopt;
}

void RoundEndScreen::SettleCoins(int64_t coinChange) {
    const std::optional<int32_t> balance = Balance();
    // Both fields start at the present balance, so each early return below reports unchanged
    // coins, or none when the balance could not be read.
    result_.coinsBefore = balance;
    result_.coinsAfter = balance;
    if (!balance) {
        engine::Log::Error("calculateResult error!");
        return;
    }
    if (coinChange == 0) return;
    // Past the range of whole-coin text the balance could never be read back.
    const std::optional<int32_t> settled = rules::SettleCoins(*balance, coinChange);
    const std::optional<std::string> balanceText =
        settled && writeBalance ? writeBalance(*settled) : std::nullopt;
    if (!balanceText) {
        engine::Log::Error("calculateResult error!");
        return;
    }
    result_.coinsAfter = *settled;
    engine::Log::Info("Coins settled: " + std::to_string(*balance) + " -> " + *balanceText);
    if (!saveBalance || !saveBalance(*balanceText))
        engine::Log::Error("calculateResult: there is no player record to save the balance in");
}

// Takes its own copy of the timeline, because the routine that started it finishes, and its
// timeline with it, while this one is still waiting.
engine::Routine RoundEndScreen::ShowButtonsAfterPause(RoundEndTimeline timeline) {
    co_await timeline.Wait(Constants::delayBetweenDeadwoodCardAnim);
    ShowButtons(true);
}

void RoundEndScreen::ShowButtons(bool visible) {
    if (returnBackButton != nullptr) returnBackButton->SetActive(visible);
    if (playNextGame != nullptr) playNextGame->SetActive(visible);
    // The replay button also needs permission. It stays hidden when no mayReplayDeal is set, and
    // the question is not even asked when the buttons are being hidden.
    if (replayDealButton != nullptr)
        replayDealButton->SetActive(visible && mayReplayDeal && mayReplayDeal());
}

void RoundEndScreen::ShowBanner(const std::string& text) const {
    if (gameManager != nullptr) gameManager->ShowBanner(text, kBannerTime);
}

// --- The two buttons -----------------------------------------------------------------------

void RoundEndScreen::ReturnToLobby() {
    TurnOffScreen();
    OnReportCB.Invoke(RoundEndReport::Lobby);
}

void RoundEndScreen::PlayNextGame() {
    TurnOffScreen();
    OnReportCB.Invoke(RoundEndReport::Next);
}

void RoundEndScreen::ReplayDeal() {
    if (gameManager == nullptr) {
        engine::Log::Error("RoundEndScreen: there is no match controller to replay the deal");
        return;
    }
    const rules::MatchSetup& dealt = gameManager->match().setup;
    engine::Log::Info("Replaying the deal of seed " + std::to_string(dealt.seed));
    // Both values are stored before PlayNextGame, because dealt refers to the current match's
    // setup, which a new game may replace.
    gameManager->nextGameSeed = dealt.seed;
    gameManager->nextGameHumanStarts = dealt.humanStarts;
    PlayNextGame();
    // An empty seed means that the new game took it during the report. If it is still there no
    // game used it, and both values are cleared so that a later game is not dealt from this old
    // seed.
    if (!gameManager->nextGameSeed) return;
    gameManager->nextGameSeed.reset();
    gameManager->nextGameHumanStarts.reset();
}

void RoundEndScreen::RemapReferences(const engine::CloneMap& map) {
    gameManager = map.Get(gameManager);
    for (PlayerCardsArea& area : playerCardsAreas) area.RemapReferences(map);
    returnBackButton = map.Get(returnBackButton);
    playNextGame = map.Get(playNextGame);
    replayDealButton = map.Get(replayDealButton);
}
