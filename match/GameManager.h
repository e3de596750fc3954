#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Subscription.h"
#include "engine/tween/Timer.h"
#include "match/GameData.h"
#include "match/MoveRecord.h"
#include "match/PileReferee.h"
#include "rules/Bid.h"
#include "rules/BotPolicy.h"
#include "rules/Enumerations.h"
#include "rules/Match.h"
#include "rules/Rng.h"
#include "table/IResettable.h"
#include "table/MatchReferee.h"

namespace engine {
class GameObject;
class Scene;
}

class Card;
class Deck;
class DiscardPile;
class Hand;
class Player;

// Runs one game at the table: seats the human and a bot, has the stock deal each round from
// the seeded order, offers the upcard, drives every turn through a queue of phases, lets the
// bot act after a thinking delay, ends a round on a knock, gin or big gin and hands it to the
// round end screen, and closes the game. It answers every rule check the table and the seats
// make (is it the human's turn, in this phase, with time left).
//
// A game is what StartNewGame starts and CloseThisGame ends; a round (a "match" in operation
// names) is one deal played to a knock, gin or big gin.
class GameManager : public engine::Cloneable<GameManager>, public MatchReferee, public PileReferee {
public:
    GameManager() = default;
    // A copy takes the scene references, not the running game or its seats.
    GameManager(const GameManager& other);
    ~GameManager() override;

    // --- State ------------------------------------------------------------------------------

    GamePhase gamePhase() const { return _gamePhase; }
    // Hides the pass button, logs the phase and tints the piles for the seat on turn.
    void SetGamePhase(GamePhase phase);
    // Whose turn it is; none before the first turn of a game.
    Player* currentPlayer() const { return currentPlayer_; }

    // Raised when a round ends and when a game is closed (hands lock, turn timers stop).
    // This controller's own: a subscriber that may go first subscribes with a handle.
    engine::CallbackList<> OnGameFinishedCB;
    // The controller of `scene`: registered by its creation step, none before it and after it
    // went. Each scene has its own, so a table never reaches another scene's game.
    static GameManager* InScene(const engine::Scene& scene);

    // Scene data: the human's hand and the opponent's (a BotHand).
    Hand* thisPlayerHand = nullptr;
    Hand* otherPlayerHand = nullptr;
    // The two seats in turn and deal order; owned, replaced by every new game.
    std::vector<std::unique_ptr<Player>> playerList;
    // Found in the scene on creation.
    Deck* deck = nullptr;
    DiscardPile* discardPile = nullptr;
    int32_t indexOfCurrentPlayer = 0;
    // The phases still to come in the current turn.
    std::deque<GamePhase> turnPhases;
    // The object named "PassBtn"; hidden except while the human may pass.
    engine::GameObject* passBtn = nullptr;
    // How many seats passed on the upcard in this round.
    int32_t playersPassed = 0;
    // The stake and the description of the running game; none before the first game.
    const std::optional<Bid>& bid() const { return bid_; }
    // MatchReferee: the bid's points to win, none before a bid.
    std::optional<int32_t> PointsToWin() const override {
        return bid_ ? std::optional<int32_t>(bid_->pointsToWin()) : std::nullopt;
    }
    const std::optional<GameData>& gameData() const { return gameData_; }
    // The seat that ended the last round.
    Player* roundWinner = nullptr;
    // Everything that goes back to a fresh round's state, in registration order (the scene's
    // list: entries that registered before the controller existed are part of it).
    std::vector<IResettable*> resettables() const;
    WinType winType() const { return winType_; }
    GameType gameType() const { return gameType_; }
    // Raised when the human passes; for the presentation.
    engine::CallbackList<> OnPlayerPassedCB;
    // The pending redraw deal, if any.
    engine::Timer swapCardsTimer;
    // Game time at which the opponent's / the human's cards are back in the stock during a
    // redraw; 0 when they are not on their way. Kept as the clock keeps time: a float would
    // round a table's time to whole seconds after a few months of play.
    double opponentFinishSwapTime = 0;
    double playerFinishSwapTime = 0;
    // The draws of every choice a seat makes in this game (the bots' coin flips and picks, the
    // turn played for a timed-out human), apart from the draws of the presentation (delays,
    // tilts, shakes). Seeded from the game's seed when the free draws follow a seed, so a game
    // on the match alone (rules::Match and its policies) makes the same choices.
    rules::Rng& choices() { return choices_; }
    // The game as the rules see it (rules::Match): each round is dealt into it when the table
    // deals, and each seat's move is applied to it the moment the move starts, while its card
    // is still in the air. It answers what the table's rules would answer; should it refuse a
    // move the table made (a table whose cards were set by hand), that is logged and it stops
    // following this round.
    const rules::Match& match() const { return match_; }
    bool matchFollowsTable() const { return matchFollowsTable_; }
    // A move of `seat` has started on the table: the match plays it; `card` is the card a
    // discard sends.
    void ApplyToMatch(const Player* seat, rules::MoveKind kind, const Card* card = nullptr);
    // A running game's table whose cards were laid by hand (a test's or a tool's position):
    // the match holds these cards from now on, each seat's hand (by rules::Seat), the stock and
    // the discard pile bottom to top, and follows the table again. Turn, phase, passes and
    // scores stay; the card just taken is forgotten when its hand no longer holds it. Refused
    // (logged, nothing changed) when no game runs or a row does not fit.
    void LayMatchCards(const std::array<std::vector<CardFace>, 2>& hands,
                       const std::vector<CardFace>& stock, const std::vector<CardFace>& discardPile);
    // The human's deadwood at the end of each round of this game, after the layoffs (as the
    // match scored the round; the hand's own count when the match does not follow the table).
    std::vector<int32_t> deadwoodValues;
    // The bot's next move, waiting for its thinking delay.
    std::function<void()> botAction;

    // --- Seams for parts that come later -----------------------------------------------------

    // Raised by ShowEndRoundScreenEndRoundScreen; the round end screen opens from here.
    engine::CallbackList<> OnShowEndRoundScreenCB;
    // Raised first by CloseThisGame with the last game's average deadwood and the human's
    // score; the player record saves its statistics from here.
    engine::CallbackList<float, int32_t> OnSaveGameStatsCB;
    // Raised when the round end begins, once per round, with the match that scored it (its
    // roundEnd holds the round's outcome); not raised for a round the match does not follow.
    // The statistics count each round's figures from here.
    engine::CallbackList<const rules::Match&> OnMatchRoundScoredCB;
    // Raised by ConfirmLeaveGame after the game is closed; the screen manager returns to the
    // main lobby screen from here.
    engine::CallbackList<> OnReturnToLobbyCB;
    // The player said yes to leaving: raised before the game is closed (the scene takes the
    // stop-game penalty here).
    engine::CallbackList<> OnLeaveConfirmedCB;
    // Every move of a round as it takes effect (see MoveRecord).
    engine::CallbackList<const MoveRecord&> OnMoveCB;
    // A tap of the human on a card that may not be discarded now (the card just taken from the
    // discard pile), so that the table can say why nothing happens.
    engine::CallbackList<> OnDiscardRefusedCB;

    // The table's messages, wired by the scene builder: the controller and the seats know
    // nothing of the screens that show them. The centre banner with `text` for `seconds`, the
    // banner closed, and a yes/no question whose yes runs `onYes`. Unwired, nothing is shown.
    std::function<void(const std::string& text, float seconds)> showBanner;
    std::function<void()> closeBanner;
    std::function<void(const std::string& question, std::function<void()> onYes)> askYesNo;
    // showBanner, when it is wired.
    void ShowBanner(const std::string& text, float seconds) const;
    // True while a question holds the table (wired by the scene builder): a bot whose delay
    // ends meanwhile waits until it is answered, as the turn timers do. May be empty.
    std::function<bool()> isTableHeld;
    // How often a waiting bot looks again whether the table is free.
    static constexpr float kHeldBotRecheckSeconds = 0.1f;
    // When set, seats this opponent instead of the stake's choice (tools and tests that play a
    // chosen bot); asked once per game with the table's stock. A null answer leaves the stake's
    // choice. Not taken by a copy.
    std::function<std::unique_ptr<Player>(Deck*)> opponentFactory;
    // When set, the next game started is dealt from this seed instead of the one its game
    // data drew (a reproducible first game for automation and bug reports); used once.
    std::optional<int32_t> nextGameSeed;
    // With nextGameSeed: who is dealt first in that game instead of its game data's choice
    // (a deal replayed as it was). Used once, with the seed.
    std::optional<bool> nextGameHumanStarts;

    // --- Games the backend deals --------------------------------------------------------------

    // How a game gets its deal: from its own seed (a guest's game), from the seed of a game the
    // backend opened for it (a signed-in player's: the backend can then play the round again
    // before it pays it), or not at all (no game could be opened: `why` says so).
    struct GameOpened {
        enum class Kind { OwnSeed, Opened, NotOpened };
        Kind kind = Kind::OwnSeed;
        std::string gameId;
        int32_t seed = 0;
        bool playerStarts = true;
        std::string why;
    };
    // When set, StartNewGame asks it before it deals, with the game type, the bot's strength and
    // who starts, and deals when it answers (at once or on a later frame, once). Unset: the own
    // seed.
    std::function<void(GameType type, rules::BotLevel bot, bool playerStarts,
                       std::function<void(const GameOpened&)> answer)>
        openGame;
    // The backend's id of the running game; empty for a game dealt from its own seed.
    const std::string& openedGameId() const { return openedGameId_; }
    // Raised when a game could not be opened, with why, after the banner was shown; the game
    // does not start and the table goes back to the lobby.
    engine::CallbackList<const std::string&> OnGameNotOpenedCB;
    // "NO CONNECTION TO THE GAME SERVER" shows this long before the table goes back.
    static constexpr float kNotOpenedBannerSeconds = 3.0f;

    // Every move of the running game in the order the match applied it, with the human's moves
    // that were played for it because its turn time ran out marked: what the backend plays
    // again. Only moves the match accepted are here.
    struct PlayedMove {
        rules::Move move;
        bool timedOut = false;
    };
    const std::vector<PlayedMove>& playedMoves() const { return playedMoves_; }

    // --- Starting and ending -----------------------------------------------------------------

    // Closes a running game first.
    void StartNewGame(GameType gameType, Bid bid, GameData gameData);
    // Deals and starts the next round.
    void StartNewMatch();
    // The round end screen has shown the round: the next round is dealt, or the game closed
    // when that round ended it.
    void RoundEndShown();
    // Statistics, the table hidden, phase GameEnded. Refused ("Game already ended") when no
    // game is running, so a game is never counted twice.
    void CloseThisGame();
    // Asks the human to confirm leaving the game.
    void OnLeaveGame();
    // No duplicates; none is ignored.
    void RegisterResettable(IResettable* resettable);

    // --- The legality of a move -------------------------------------------------------------

    // The moves a seat makes at the table.
    enum class SeatMove { Pass, TakeFromDiscardPile, TakeFromStock, Discard, EndRound };
    // Whether `seat` may make `move` now: a game is running, `seat` is on turn, no move of its
    // own is still under way (its card in the air, or a discard it has begun), and the phase
    // asks for the move. Every move of the human (touches and buttons) and of the seat played
    // for it or by a bot asks this before it starts; a refusal is logged.
    bool IsLegalMove(const Player* seat, SeatMove move) const;
    // Why `seat` may not make `move` now; none when it may. Asks without logging.
    std::optional<std::string> WhyMoveIsRefused(const Player* seat, SeatMove move) const;

    // --- Moves and round end -----------------------------------------------------------------

    // The seat on turn passes on the upcard, when that is legal now; otherwise logged and
    // ignored.
    void OnPass();
    // The PASS button: the human passes, while it is offered the upcard with time left.
    void OnPassPressed();
    // The seat on turn ends the round; only in its Discard phase, once (otherwise logged and
    // ignored). Knock and gin discard the highest free card first; big gin ends at once.
    void OnKnock();
    void OnGin();
    void OnBigGin();
    // The one of the three for `type`; Undercut is no declaration (logged and ignored).
    void Declare(WinType type) override;
    void TryDiscardCard(Card* card) override;
    void TryAddThisCardAsThisPlayerZoomedCard(Card* card) override;
    // MatchReferee: the discard phase with the human on turn and time left; the refusal
    // is raised on OnDiscardRefusedCB, a dropped card is the current seat's move.
    bool IsHumansDiscardTurn() const override;
    void RefuseDiscard() override { OnDiscardRefusedCB.Invoke(); }
    void RegisterDroppedCard(Card* card) override;
    engine::CallbackList<>& GameFinishedList() override { return OnGameFinishedCB; }
    bool HumanMayEndTheRound(const Player* owner) const override;
    // PileReferee: the taps on the piles, and the game's seed for the stock's refill.
    bool DrawFromStockOnTap(ITakeCard& stock) override;
    DiscardPileTap TapDiscardPile(ITakeCard& pile) override;
    int32_t GameSeed() const override;
    // The move that fits the current phase for `player`, or none.
    std::function<void()> GetCurrentTurnProperAction(Player* player);
    // Opens the round end screen (OnShowEndRoundScreenCB).
    void ShowEndRoundScreenEndRoundScreen();
    // Redraw of the opening deal.
    void CollectCards(bool isCurrentPlayer);
    void PerformCardsRedraw(bool playerAgreed, bool opponentAgreed);
    // Shakes the pile the human should use now.
    void ShakeValidDeck();

    // --- Queries -----------------------------------------------------------------------------

    bool IsThisGamePlayerAndTimeIsNotOver() const;
    bool IsPassOrTakePhase() const;
    bool IsTakeFromStockPilePhase() const;
    bool IsValidTimeToTakeCard() const;
    bool IsValidTimeToDiscard() const;
    bool IsValidGamePhase(GamePhase gPhase) const;
    bool IsValidCardToDiscard(Card* card) const override;
    bool IsThisGamePlayer() const;
    bool IsThisGamePlayer(const Player* player) const;
    bool IsThisPlayerTurn(const Player* player) const;
    bool IsGameWithBot() const;
    bool isRoundEnded() const;
    bool IsGameEnded() const;
    Player* GetWinnerOfMatch() const;
    int32_t GetWinPrize() const;
    CurrencyType GetGameCurrencyType() const;
    int32_t GetBidID() const;
    float GetLastGameAverageDeadwood() const;
    // The strength of the computer opponent seated in this game; none before a game or for a
    // seat that is no computer opponent of the three strengths.
    std::optional<rules::BotLevel> OpponentLevel() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitPlayers();
    // The game's deal, once openGame (when set) has answered.
    void DealOpenedGame(const GameOpened& opened);
    // The strength of the seated bot (medium for a seat that is no BotSeat).
    rules::BotLevel SeatedBotLevel() const;
    void AssignBotPlayer();
    void SeatPlayer(std::unique_ptr<Player> player, Hand* hand);
    void SwapPlayers();
    void ResetResettables(bool ignoreCards);
    void ResetPlayers();
    std::vector<Hand*> CreateHandDealOrder() const;
    void InitPhasesQueue();
    // The round just ended ended the game.
    bool GameIsOver() const;
    // The round the table is about to deal, dealt into the match from the same seed.
    void DealIntoMatch();
    void RecreatePhasesQueue();
    void StartGame();
    void TakeOrPassGamePhase();
    void StartNextPhase();
    bool ShouldSkipTakeCardPhase() const;
    void NextTurn();
    void IncreasePlayerIndex();
    void AssignNewPlayer();
    void ShowTurnDesc();
    void SwitchStacksState();
    void CheckIfNextPlayerIsBot();
    void ScheduleBotAction(float delay);
    void DelayedBotAction();
    // The move the policy of `seat` chooses now, played on the table: the bot's strength, or
    // the turn played for a human whose time ran out; drawn from choices().
    void PlayChosenMove(Player& seat);
    void LandCardsHeadingForHands();
    void EndThisGame();
    void ConfirmLeaveGame();
    void SetPassButtonVisible(bool visible);
    // The phases in which `move` is asked for.
    static bool PhaseAsksFor(GamePhase phase, SeatMove move);
    // Whether the match offers `seat` a move of this kind now (any discard, any declaration).
    bool MatchOffers(const Player* seat, SeatMove move) const;
    // The move a phase's automatic or bot move makes; none for phases without one.
    static std::optional<SeatMove> MoveOfPhase(GamePhase phase);
    void FindSceneObjects();
    void OnSeatMoveFinished(Player* seat);
    void RecordMove(MoveRecord::Action action, Player* seat, Card* card,
                    std::vector<Card*> order = {});
    // A knock, gin or big gin is declared by the seat that has drawn, once.
    bool CanEndRound(const char* operation) const;

    GamePhase _gamePhase = GamePhase::GameEnded;
    rules::Rng choices_{0};
    rules::Match match_;
    bool matchFollowsTable_ = false;
    // PlayChosenMove is playing the turn of a human whose time ran out.
    bool playingTimedOutTurn_ = false;
    std::string openedGameId_;
    std::vector<PlayedMove> playedMoves_;
    Player* currentPlayer_ = nullptr;
    std::optional<Bid> bid_;
    std::optional<GameData> gameData_;
    WinType winType_ = WinType::Knock;
    GameType gameType_ = GameType::Quick;
    // Advanced whenever play starts over (a new game, a close, a redraw, the controller's
    // end): delayed calls that were not kept run only while it still has the value they saw.
    uint64_t playEpoch_ = 0;
    // EndThisGame has run for the current round.
    bool roundEndStarted_ = false;
    // The stock's deal and refill, followed while both live.
    engine::Subscription stockDealt_;
    engine::Subscription stockRefilled_;
    // Ends with the controller: its timers and the leave question's answer do nothing then.
    engine::Lifetime lifetime_;
};
