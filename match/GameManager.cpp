#include "match/GameManager.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <utility>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/tween/Tweens.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "players/BotSeat.h"
#include "players/Player.h"
#include "players/TableSeatView.h"
#include "rules/BotPolicy.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardsExtensions.h"
#include "table/Constants.h"
#include "table/DeadwoodCounter.h"
#include "table/Hand.h"
#include "table/ResettableRegistry.h"
#include "table/TablePace.h"

namespace {

constexpr float kTurnBannerTime = 2.0f;
constexpr float kWinBannerTime = 2.0f;
// Counted from the same moment as the win banner, so the screen opens one second after the
// banner's two seconds are up.
constexpr float kEndRoundScreenDelay = 3.0f;
constexpr float kRedrawReturnTime = 3.0f;
constexpr float kRedrawDealPause = 0.6f;

const char* const kGameAlreadyEnded = "Game already ended";
const char* const kNoGameServer = "NO CONNECTION TO THE GAME SERVER";
const char* const kLeaveQuestion = "Leave the current game? This will count as a loss.";

// The human's deadwood as the round was scored: the knocker's stays as declared, the
// defender's is what is left once its layoffs went onto the knocker's melds.
int32_t HumansDeadwoodAfterLayoffs(const rules::RoundOutcome& outcome) {
    return outcome.winner == rules::Seat::Human ? outcome.winnerDeadwood : outcome.loserDeadwood;
}

// The parameter is unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// Copies the scene references and leaves the running match behind; the players, for one, are held
// by unique_ptr and have a single owner. The copied pointers still name the source's objects until
// RemapReferences exchanges them.
GameManager::GameManager(const GameManager& other)
    : Cloneable(other),
      thisPlayerHand(other.thisPlayerHand),
      otherPlayerHand(other.otherPlayerHand),
      deck(other.deck),
      discardPile(other.discardPile),
      passBtn(other.passBtn) {}

GameManager::~GameManager() = default;

// --- Creation -------------------------------------------------------------------------------

void GameManager::Awake() {
    // Multi-touch needs no switch here: the engine's event system serves a single pointer.
    scene().Register(*this);
    // The table's cards ask their questions of the match through this.
    scene().Register<MatchReferee>(*this);
    FindSceneObjects();
    if (passBtn == nullptr) passBtn = scene().Find("PassBtn");
    SetPassButtonVisible(false);
}

void GameManager::Start() {
    // The piles may have been created after this controller.
    FindSceneObjects();
}

void GameManager::OnDestroy() {
    // Timers still pending hold the old number and so no longer match.
    ++playEpoch_;
    scene().Unregister(*this);
    scene().Unregister<MatchReferee>(*this);
}

GameManager* GameManager::InScene(const engine::Scene& scene) {
    return scene.Registered<GameManager>();
}

// Can be called repeatedly: it fills in only what is still null and subscribes only while no
// subscription is active. A second subscription to the same stock would start the round twice
// after one deal.
void GameManager::FindSceneObjects() {
    if (deck == nullptr) deck = scene().FindObjectOfType<Deck>(true);
    if (discardPile == nullptr) discardPile = scene().FindObjectOfType<DiscardPile>(true);
    if (deck == nullptr) return;
    if (!stockDealt_.active()) stockDealt_ = deck->OnCardDealtCB.Subscribe([this] { StartGame(); });
    if (!stockRefilled_.active()) {
        stockRefilled_ = deck->OnStockRefillCB.Subscribe([this](const std::vector<Card*>& order) {
            RecordMove(MoveRecord::Action::Refill, currentPlayer_, nullptr, order);
        });
    }
}

void GameManager::RemapReferences(const engine::CloneMap& map) {
    thisPlayerHand = map.Get(thisPlayerHand);
    otherPlayerHand = map.Get(otherPlayerHand);
    deck = map.Get(deck);
    discardPile = map.Get(discardPile);
    passBtn = map.Get(passBtn);
}

// --- Phase ----------------------------------------------------------------------------------

void GameManager::SetGamePhase(GamePhase phase) {
    // Each phase change hides the button, so code that wants it visible has to show it after
    // calling SetGamePhase, as TakeOrPassGamePhase does.
    SetPassButtonVisible(false);
    engine::Log::Info("Następna tura: " + ToString(phase));
    _gamePhase = phase;
    SwitchStacksState();
}

void GameManager::SwitchStacksState() {
    if (currentPlayer_ == nullptr) return;
    const bool humanOnTurn = IsThisGamePlayer(currentPlayer_);
    const GamePhase phase = _gamePhase;
    // On the opponent's turn both piles are faded. On the human's turn TakeStockPile fades only
    // the discard pile, PassTakeDiscard and Discard fade only the stock, and the remaining phases
    // fade neither.
    const bool fadeStock =
        !humanOnTurn || phase == GamePhase::Discard || phase == GamePhase::PassTakeDiscard;
    const bool fadeDiscard = !humanOnTurn || phase == GamePhase::TakeStockPile;
    if (deck != nullptr) deck->FadeDeckCards(fadeStock);
    if (discardPile != nullptr) discardPile->FadeDiscardCards(fadeDiscard);
}

void GameManager::SetPassButtonVisible(bool visible) {
    if (passBtn != nullptr) passBtn->SetActive(visible);
}

// --- Resettables ----------------------------------------------------------------------------

std::vector<IResettable*> GameManager::resettables() const {
    return ResettableRegistry::Registered(scene());
}

void GameManager::RegisterResettable(IResettable* resettable) {
    // The scene's list is the one store: cards, hands and counters made before this controller
    // registered there already, and every entry leaves it when it is destroyed.
    ResettableRegistry::Register(scene(), resettable);
}

void GameManager::ResetResettables(bool ignoreCards) {
    // Every entry registered now, however many: the copy is taken first, so an entry may come
    // or go while the others reset.
    for (IResettable* entry : resettables()) {
        // A redraw skips the cards, which may still be on their way back to the stock when it
        // resets everything else.
        if (ignoreCards && dynamic_cast<Card*>(entry) != nullptr) continue;
        entry->ResetState();
    }
}

// --- Starting and ending --------------------------------------------------------------------

void GameManager::StartNewGame(GameType gameType, Bid bid, GameData gameData) {
    if (_gamePhase != GamePhase::GameEnded) CloseThisGame();
    if (nextGameSeed) {
        gameData.gameRandomSeed = *nextGameSeed;
        if (nextGameHumanStarts) gameData.playerStarts = *nextGameHumanStarts;
        nextGameSeed.reset();
    }
    nextGameHumanStarts.reset();
    FindSceneObjects();
    if (deck == nullptr || thisPlayerHand == nullptr || otherPlayerHand == nullptr) {
        engine::Log::Error("Cannot start a game: the table has no stock or no hands");
        return;
    }
    SetGamePhase(GamePhase::CardsDealing);
    currentPlayer_ = nullptr;
    roundWinner = nullptr;
    // No cards of the last game are on their way back for a redraw.
    playerFinishSwapTime = 0;
    opponentFinishSwapTime = 0;
    playerList.clear();
    deadwoodValues.clear();
    gameType_ = gameType;
    bid_ = std::move(bid);
    gameData_ = std::move(gameData);
    openedGameId_.clear();
    playedMoves_.clear();
    // The match of the last game is no longer followed while this one waits for its deal.
    matchFollowsTable_ = false;
    InitPlayers();
    if (!openGame) {
        DealOpenedGame(GameOpened{});
        return;
    }
    const uint64_t epoch = ++playEpoch_;
    openGame(gameType_, SeatedBotLevel(), gameData_->playerStarts,
             lifetime_.Guard([this, epoch](const GameOpened& opened) {
                 // A game closed or started again meanwhile has no use for this answer.
                 if (epoch != playEpoch_ || _gamePhase != GamePhase::CardsDealing) return;
                 DealOpenedGame(opened);
             }));
}

void GameManager::DealOpenedGame(const GameOpened& opened) {
    switch (opened.kind) {
        case GameOpened::Kind::NotOpened: {
            engine::Log::Error("The game could not be opened on the game server: " + opened.why);
            ShowBanner(kNoGameServer, kNotOpenedBannerSeconds);
            turnPhases.clear();
            SetGamePhase(GamePhase::GameEnded);
            OnGameNotOpenedCB.Invoke(opened.why);
            const uint64_t epoch = playEpoch_;
            engine::Timer(scene(), kNotOpenedBannerSeconds, lifetime_.Guard([this, epoch] {
                if (epoch == playEpoch_ && _gamePhase == GamePhase::GameEnded)
                    OnReturnToLobbyCB.Invoke();
            }));
            return;
        }
        case GameOpened::Kind::Opened:
            // The backend's seed and seat order: the deal, and every choice of the seats, are
            // the ones it plays again.
            openedGameId_ = opened.gameId;
            gameData_->gameRandomSeed = opened.seed;
            if (opened.playerStarts != gameData_->playerStarts) {
                gameData_->playerStarts = opened.playerStarts;
                SwapPlayers();
            }
            choices_ = rules::Rng::ForGame(opened.seed);
            engine::Log::Info("Game " + opened.gameId + " opened on the game server, seed " +
                              std::to_string(opened.seed));
            break;
        case GameOpened::Kind::OwnSeed: {
            engine::RandomSource& draws = scene().random();
            choices_ = draws.seeded() ? rules::Rng::ForGame(gameData_->gameRandomSeed)
                                      : rules::Rng(static_cast<uint64_t>(draws.Range(
                                            0, std::numeric_limits<int32_t>::max())));
            break;
        }
    }
    StartNewMatch();
}

rules::BotLevel GameManager::SeatedBotLevel() const {
    for (const std::unique_ptr<Player>& player : playerList)
        if (const auto* bot = dynamic_cast<const BotSeat*>(player.get())) return bot->level();
    return rules::BotLevel::Medium;
}

// The human is seated first and the opponent second. Index 0 opens the round, so when playerStarts
// is false the two entries are exchanged and the opponent opens.
void GameManager::InitPlayers() {
    SeatPlayer(std::make_unique<Player>(deck), thisPlayerHand);
    AssignBotPlayer();
    if (!gameData_->playerStarts) SwapPlayers();
}

void GameManager::AssignBotPlayer() {
    std::unique_ptr<Player> bot = opponentFactory ? opponentFactory(deck) : nullptr;
    // Stakes with an id above 3 get the hard bot, every other table the medium bot.
    if (bot == nullptr) {
        bot = std::make_unique<BotSeat>(
            deck, GetBidID() > 3 ? rules::BotLevel::Hard : rules::BotLevel::Medium);
    }
    bot->SetName(gameData_->opponentName.value_or(std::string()));
    bot->SetPlayerAvatar(gameData_->opponentAvatarID);
    SeatPlayer(std::move(bot), otherPlayerHand);
}

// The raw pointer stays valid after the move into playerList, because only ownership is
// transferred and the object stays where it is. The callback relies on that.
void GameManager::SeatPlayer(std::unique_ptr<Player> player, Hand* hand) {
    Player* seat = player.get();
    seat->OnFinishMoveCB.Add([this, seat] { OnSeatMoveFinished(seat); }, {this, "StartNextPhase"});
    seat->SitAt(hand);
    playerList.push_back(std::move(player));
}

void GameManager::SwapPlayers() {
    if (playerList.size() >= 2) std::swap(playerList[0], playerList[1]);
}

void GameManager::StartNewMatch() {
    if (_gamePhase == GamePhase::GameEnded) {
        engine::Log::Error(kGameAlreadyEnded);
        return;
    }
    // Nothing scheduled in the last round (its round end screen, a bot's move) runs in this one.
    ++playEpoch_;
    botAction = nullptr;
    roundEndStarted_ = false;
    InitPhasesQueue();
    DealIntoMatch();
    gameData_->IncreaseSeed();
    deck->ResetState(gameData_->gameRandomSeed);
    ResetResettables(false);
    ResetPlayers();
    RecordMove(MoveRecord::Action::Deal, nullptr, nullptr, deck->cardsPool);
    deck->DealCards(CreateHandDealOrder());
}

void GameManager::RoundEndShown() {
    if (_gamePhase != GamePhase::RoundEnded) {
        engine::Log::Error("RoundEndShown: no round has ended (phase " + ToString(_gamePhase) + ")");
        return;
    }
    if (GameIsOver()) {
        CloseThisGame();
        return;
    }
    StartNewMatch();
}

bool GameManager::GameIsOver() const {
    if (matchFollowsTable_) return match_.phase == GamePhase::GameEnded;
    // A table the match no longer follows: its seats' scores tell.
    return std::any_of(playerList.begin(), playerList.end(), [](const auto& seat) {
        return seat->CheckIfPlayerHasEnoughScoreToWinGame();
    });
}

void GameManager::DealIntoMatch() {
    rules::MatchEvents events;
    if (matchFollowsTable_ && match_.phase == GamePhase::RoundEnded) {
        rules::DealNextRound(match_, events);
        return;
    }
    rules::MatchSetup setup;
    // The match advances the seed itself, as the table does just after this.
    setup.seed = gameData_->gameRandomSeed;
    setup.humanStarts = gameData_->playerStarts;
    setup.gameType = gameType_;
    setup.pointsToWin = bid_ ? bid_->pointsToWin() : 0;
    setup.bonusPoints = bid_ ? bid_->bonusPoints() : 0;
    match_ = rules::StartMatch(setup, events);
    matchFollowsTable_ = true;
}

void GameManager::ApplyToMatch(const Player* seat, rules::MoveKind kind, const Card* card) {
    if (!matchFollowsTable_ || seat == nullptr) return;
    rules::Move move{IsThisGamePlayer(seat) ? rules::Seat::Human : rules::Seat::Opponent, kind,
                     card != nullptr ? card->face() : CardFace{}};
    rules::MatchEvents events;
    if (rules::Apply(match_, move, events)) {
        playedMoves_.push_back({move, playingTimedOutTurn_ && move.seat == rules::Seat::Human});
        return;
    }
    matchFollowsTable_ = false;
    engine::Log::Info(std::string("The match does not follow the table from here: it refuses ") +
                      rules::MoveName(kind) + (card != nullptr ? " " + CardCode::Format(*card) : "") +
                      " in phase " + ToString(match_.phase));
}

void GameManager::LayMatchCards(const std::array<std::vector<CardFace>, 2>& hands,
                                const std::vector<CardFace>& stock,
                                const std::vector<CardFace>& discardPile) {
    if (_gamePhase == GamePhase::GameEnded || match_.phase == GamePhase::CardsDealing) {
        engine::Log::Error("LayMatchCards: no game is running");
        return;
    }
    constexpr auto kHandRoom = static_cast<size_t>(RuleConstants::MAX_CARDS_ON_HAND);
    if (hands[0].size() > kHandRoom || hands[1].size() > kHandRoom ||
        stock.size() + discardPile.size() > static_cast<size_t>(RuleConstants::DECK_SIZE)) {
        engine::Log::Error("LayMatchCards: the cards do not fit the match's rows");
        return;
    }
    for (size_t seat = 0; seat < hands.size(); ++seat) {
        match_.hands[seat].Clear();
        for (const CardFace card : hands[seat]) match_.hands[seat].InsertSorted(card);
    }
    match_.stock.Clear();
    for (const CardFace card : stock) match_.stock.PushBack(card);
    match_.discardPile.Clear();
    for (const CardFace card : discardPile) match_.discardPile.PushBack(card);
    const auto& onTurn = match_.hands[static_cast<size_t>(match_.turn)];
    if (match_.tookFromDiscard && onTurn.Find(match_.justTaken) < 0) match_.tookFromDiscard = false;
    matchFollowsTable_ = true;
}

// Puts the round back to its opening: no passes counted, and the seat at index 0 on turn first.
void GameManager::ResetPlayers() {
    playersPassed = 0;
    indexOfCurrentPlayer = 0;
    for (const std::unique_ptr<Player>& player : playerList) player->ResetState();
}

std::vector<Hand*> GameManager::CreateHandDealOrder() const {
    std::vector<Hand*> order;
    for (const std::unique_ptr<Player>& player : playerList) {
        const bool isBot = dynamic_cast<const BotSeat*>(player.get()) != nullptr;
        order.push_back(isBot ? otherPlayerHand : thisPlayerHand);
    }
    return order;
}

// The queue for a round's first turn. It names the stock alone because this phase is played only
// after the upcard has been refused by each seat; if someone accepts it, StartNextPhase skips the
// entry.
void GameManager::InitPhasesQueue() {
    turnPhases = {GamePhase::TakeStockPile, GamePhase::Discard};
}

// The queue for later turns, in which the seat may draw from either pile.
void GameManager::RecreatePhasesQueue() {
    turnPhases = {GamePhase::TakeCard, GamePhase::Discard};
}

void GameManager::CloseThisGame() {
    // A second close would count the same game twice in the statistics.
    if (_gamePhase == GamePhase::GameEnded) {
        engine::Log::Error(kGameAlreadyEnded);
        return;
    }
    const Player* human = thisPlayerHand != nullptr ? thisPlayerHand->playerOfThisHand() : nullptr;
    // Statistics go out while the seats, the score and the deadwood list are still those of the
    // game being closed.
    OnSaveGameStatsCB.Invoke(GetLastGameAverageDeadwood(), human ? human->GetScore() : 0);
    // A redraw waiting on this timer would otherwise deal new cards into a closed game.
    swapCardsTimer.Kill();
    OnGameFinishedCB.Invoke();
    if (deck != nullptr) deck->TurnOffDeck();
    if (closeBanner) closeBanner();
    // Moves still under way (a flight, a bot's thinking delay) end here without effect.
    ++playEpoch_;
    botAction = nullptr;
    turnPhases.clear();
    SetGamePhase(GamePhase::GameEnded);
}

void GameManager::OnLeaveGame() {
    if (!askYesNo) {
        engine::Log::Error("OnLeaveGame: no yes/no popup in the scene");
        return;
    }
    askYesNo(kLeaveQuestion, lifetime_.Guard([this] { ConfirmLeaveGame(); }));
}

void GameManager::ConfirmLeaveGame() {
    OnLeaveConfirmedCB.Invoke();
    CloseThisGame();
    OnReturnToLobbyCB.Invoke();
}

// --- Turn flow ------------------------------------------------------------------------------

void GameManager::StartGame() {
    TakeOrPassGamePhase();
}

// Offers the upcard to the seat on turn, or ends the offer once each seat has refused. With two
// seats, the first pass makes playersPassed 1 and index 1 gets the offer; the second makes it 2,
// the index is back at 0, and StartNextPhase puts the opening seat into TakeStockPile.
void GameManager::TakeOrPassGamePhase() {
    if (_gamePhase == GamePhase::GameEnded) {
        engine::Log::Error(kGameAlreadyEnded);
        return;
    }
    AssignNewPlayer();
    if (playersPassed == static_cast<int32_t>(playerList.size())) {
        StartNextPhase();
        return;
    }
    SetGamePhase(GamePhase::PassTakeDiscard);
    CheckIfNextPlayerIsBot();
    SetPassButtonVisible(IsThisGamePlayerAndTimeIsNotOver());
}

void GameManager::OnPass() {
    // A late press, a stale move, or a pass while the seat's take of the upcard is still in the
    // air has nothing to pass on.
    if (!IsLegalMove(currentPlayer_, SeatMove::Pass)) return;
    ApplyToMatch(currentPlayer_, rules::MoveKind::Pass);
    SetPassButtonVisible(false);
    ++playersPassed;
    if (IsThisGamePlayer()) OnPlayerPassedCB.Invoke();
    RecordMove(MoveRecord::Action::Pass, currentPlayer_, nullptr);
    currentPlayer_->UnlockHand();
    IncreasePlayerIndex();
    TakeOrPassGamePhase();
}

void GameManager::OnPassPressed() {
    // The button is the human's: a press that arrives when the offer has gone to the bot (or
    // the human's time is up) must not pass for the seat on turn.
    if (!IsThisGamePlayerAndTimeIsNotOver()) {
        engine::Log::Error("OnPass: the upcard is not offered to the player now");
        return;
    }
    OnPass();
}

// Works out what kind of move has just landed from the phase it was made in. The record therefore
// has to be made before StartNextPhase, which changes the phase.
void GameManager::OnSeatMoveFinished(Player* seat) {
    MoveRecord::Action action;
    switch (_gamePhase) {
        case GamePhase::PassTakeDiscard:
            action = MoveRecord::Action::TakeDiscard;
            break;
        case GamePhase::TakeStockPile:
            action = MoveRecord::Action::TakeStock;
            break;
        case GamePhase::TakeCard:
            // This phase allows either pile, so the phase alone does not tell where the card came
            // from.
            action = seat->lastCardIsTakenFromDeck ? MoveRecord::Action::TakeStock
                                                   : MoveRecord::Action::TakeDiscard;
            break;
        case GamePhase::Discard:
            action = MoveRecord::Action::Discard;
            break;
        // Knock and gin switch to RoundEnded before their last discard, so that discard arrives
        // here and is recorded as the declaration itself. Big gin makes no discard and writes its
        // own record in OnBigGin.
        case GamePhase::RoundEnded:
            if (roundEndStarted_) return;  // the round's end has already been handled
            action = winType_ == WinType::Gin ? MoveRecord::Action::Gin : MoveRecord::Action::Knock;
            break;
        default:
            StartNextPhase();
            return;
    }
    RecordMove(action, seat, seat->cardOnAction());
    StartNextPhase();
}

void GameManager::StartNextPhase() {
    // A move that lands after the game was closed must not bring the game back.
    if (_gamePhase == GamePhase::GameEnded) return;
    if (_gamePhase == GamePhase::RoundEnded) {
        if (!roundEndStarted_) EndThisGame();
        return;
    }
    if (turnPhases.empty()) {
        NextTurn();
        return;
    }
    if (ShouldSkipTakeCardPhase()) {
        SetGamePhase(turnPhases.front());
        turnPhases.pop_front();
    }
    if (!turnPhases.empty()) {
        SetGamePhase(turnPhases.front());
        turnPhases.pop_front();
    }
    // The hand counted its cards when the draw landed, a frame before the draw finished and
    // ending the round became legal: the human is offered it now.
    if (_gamePhase == GamePhase::Discard && IsThisGamePlayer() && thisPlayerHand != nullptr &&
        thisPlayerHand->deadwood != nullptr)
        thisPlayerHand->deadwood->RefreshDeadwoodPoints();
    CheckIfNextPlayerIsBot();
}

// True when the offer ended with a take. After two refusals at a table of two, 2 < 2 fails and the
// stock phase is played.
bool GameManager::ShouldSkipTakeCardPhase() const {
    return playersPassed < static_cast<int32_t>(playerList.size()) &&
           _gamePhase == GamePhase::PassTakeDiscard;
}

void GameManager::NextTurn() {
    if (_gamePhase == GamePhase::GameEnded) {
        engine::Log::Error(kGameAlreadyEnded);
        return;
    }
    IncreasePlayerIndex();
    AssignNewPlayer();
    ShowTurnDesc();
    // The queue must be filled before StartNextPhase runs; with an empty one it would call
    // NextTurn again without end.
    RecreatePhasesQueue();
    StartNextPhase();
}

void GameManager::IncreasePlayerIndex() {
    if (playerList.empty()) return;
    indexOfCurrentPlayer = (indexOfCurrentPlayer + 1) % static_cast<int32_t>(playerList.size());
}

void GameManager::AssignNewPlayer() {
    // The outgoing seat's timer is stopped while the pointer still names that seat.
    if (currentPlayer_ != nullptr) currentPlayer_->StopTimer();
    if (playerList.empty()) return;
    currentPlayer_ = playerList[static_cast<size_t>(indexOfCurrentPlayer)].get();
    currentPlayer_->StartTimer();
}

void GameManager::ShowTurnDesc() {
    ShowBanner("NEXT", kTurnBannerTime);
}

void GameManager::ShowBanner(const std::string& text, float seconds) const {
    if (showBanner) showBanner(text, seconds);
}

void GameManager::CheckIfNextPlayerIsBot() {
    if (currentPlayer_ == nullptr) return;
    if (currentPlayer_->TimeIsOver()) {
        currentPlayer_->PerformAction();
        return;
    }
    if (dynamic_cast<BotSeat*>(currentPlayer_) == nullptr) return;
    botAction = GetCurrentTurnProperAction(currentPlayer_);
    const float delay =
        scene().random().Range(Constants::BOT_ACTION_MIN_DELAY, Constants::BOT_ACTION_MAX_DELAY);
    // The Fast pace shortens the thinking time; the draw is the same at either pace.
    const TablePace* pace = TablePace::InScene(scene());
    ScheduleBotAction(delay * (pace != nullptr ? pace->delayScale() : 1.0f));
}

void GameManager::ScheduleBotAction(float delay) {
    // Not kept: the call checks when it fires that it still belongs to this game.
    const uint64_t epoch = playEpoch_;
    engine::Timer(scene(), delay, lifetime_.Guard([this, epoch] {
        if (epoch == playEpoch_) DelayedBotAction();
    }));
}

void GameManager::DelayedBotAction() {
    if (_gamePhase == GamePhase::GameEnded) return;
    // While the table is held the same action is kept and tried again later. Each retry captures
    // the epoch anew, so a close or a new deal still stops the chain.
    if (isTableHeld && isTableHeld()) {
        ScheduleBotAction(kHeldBotRecheckSeconds);
        return;
    }
    if (botAction) botAction();
}

std::function<void()> GameManager::GetCurrentTurnProperAction(Player* player) {
    const GamePhase phase = _gamePhase;
    const std::optional<SeatMove> move = MoveOfPhase(phase);
    if (player == nullptr || !move) return nullptr;
    if (phase == GamePhase::PassTakeDiscard) SetPassButtonVisible(false);
    // Run later (after a bot's thinking delay or the automatic move's pause): by then the phase
    // or the seat's own move may have moved on, so the move is checked when it is made.
    return lifetime_.Guard([this, player, phase, move = *move] {
        if (_gamePhase != phase) {
            engine::Log::Error("A move planned in phase " + ToString(phase) +
                               " came too late: the phase is " + ToString(_gamePhase));
            return;
        }
        if (!IsLegalMove(player, move)) return;
        PlayChosenMove(*player);
    });
}

void GameManager::PlayChosenMove(Player& seat) {
    const BotSeat* bot = dynamic_cast<const BotSeat*>(&seat);
    // A card the human still holds in a drag, or one flying back into a hand, is in no zone of
    // the table: it lands first, so that the cards the move is chosen among are all there.
    if (bot == nullptr) LandCardsHeadingForHands();
    const bool openInformation = bot != nullptr && bot->seesOpenInformation();
    const TableSeatView onTable(seat, _gamePhase,
                                IsThisGamePlayer(&seat) ? otherPlayerHand : thisPlayerHand,
                                discardPile, deck, openInformation);
    const rules::Seat side = IsThisGamePlayer(&seat) ? rules::Seat::Human : rules::Seat::Opponent;
    const rules::SeatView ofMatch = rules::ViewOf(match_, side, openInformation);
    if (matchFollowsTable_ && !onTable.SameCardsAs(ofMatch)) {
        matchFollowsTable_ = false;
        engine::Log::Info(std::string("The match does not follow the table from here: the ") +
                          (bot != nullptr ? "bot's" : "human's") + " cards differ in phase " +
                          ToString(_gamePhase));
    }
    // The match's view when it follows the table (the same cards): the policies then draw
    // exactly as a game on the match alone, and a replay of the moves, do.
    const rules::SeatView& view = matchFollowsTable_ ? ofMatch : onTable.view();
    const rules::Move chosen = bot != nullptr ? rules::Choose(bot->level(), view, choices_)
                                              : rules::ChooseForTimedOutSeat(view, choices_);
    playingTimedOutTurn_ = bot == nullptr;
    seat.PlayMove(chosen);
    playingTimedOutTurn_ = false;
}

std::optional<GameManager::SeatMove> GameManager::MoveOfPhase(GamePhase phase) {
    switch (phase) {
        case GamePhase::PassTakeDiscard:
            // Passing or taking the upcard: both are asked for exactly then.
            return SeatMove::Pass;
        case GamePhase::TakeStockPile:
        case GamePhase::TakeCard:
            return SeatMove::TakeFromStock;
        case GamePhase::Discard:
            return SeatMove::Discard;
        default:
            return std::nullopt;
    }
}

// --- The legality of a move -------------------------------------------------------------------

bool GameManager::PhaseAsksFor(GamePhase phase, SeatMove move) {
    switch (move) {
        case SeatMove::Pass:
            return phase == GamePhase::PassTakeDiscard;
        case SeatMove::TakeFromDiscardPile:
            return phase == GamePhase::PassTakeDiscard || phase == GamePhase::TakeCard;
        case SeatMove::TakeFromStock:
            return phase == GamePhase::TakeStockPile || phase == GamePhase::TakeCard;
        case SeatMove::Discard:
        case SeatMove::EndRound:
            return phase == GamePhase::Discard;
    }
    return false;
}

bool GameManager::IsLegalMove(const Player* seat, SeatMove move) const {
    const std::optional<std::string> why = WhyMoveIsRefused(seat, move);
    if (!why) return true;
    static const char* const kNames[] = {"pass", "take from the discard pile",
                                         "take from the stock", "discard", "end the round"};
    engine::Log::Info(std::string("Move refused (") + kNames[static_cast<int>(move)] + "): " + *why);
    return false;
}

std::optional<std::string> GameManager::WhyMoveIsRefused(const Player* seat, SeatMove move) const {
    if (seat == nullptr || seat != currentPlayer_) return "not on turn";
    // The phase moves on only when a move has finished: until then the phase still asks for
    // the move under way, and a second one (a pass after a take, a second discard, a knock
    // while the discard flies) would be played on a table the seat no longer sees.
    if (seat->inAction) return "its last move is still under way";
    if (!PhaseAsksFor(_gamePhase, move)) return "not asked for in phase " + ToString(_gamePhase);
    // The rules decide (a knock with too much deadwood, a draw from an empty pile); a table
    // the match no longer follows (a redraw) has only its phases to go by.
    if (matchFollowsTable_ && !MatchOffers(seat, move)) return "the rules do not allow it now";
    return std::nullopt;
}

bool GameManager::MatchOffers(const Player* seat, SeatMove move) const {
    rules::MoveList legal;
    rules::LegalMoves(match_, IsThisGamePlayer(seat) ? rules::Seat::Human : rules::Seat::Opponent,
                      legal);
    const auto fits = [move](rules::MoveKind kind) {
        switch (move) {
            case SeatMove::Pass:
                return kind == rules::MoveKind::Pass;
            case SeatMove::TakeFromDiscardPile:
                return kind == rules::MoveKind::TakeDiscard;
            case SeatMove::TakeFromStock:
                return kind == rules::MoveKind::TakeStock;
            case SeatMove::Discard:
                return kind == rules::MoveKind::Discard;
            case SeatMove::EndRound:
                return kind == rules::MoveKind::Knock || kind == rules::MoveKind::Gin ||
                       kind == rules::MoveKind::BigGin;
        }
        return false;
    };
    for (const rules::Move& offered : legal.Moves())
        if (fits(offered.kind)) return true;
    return false;
}

// --- Moves and round end --------------------------------------------------------------------

void GameManager::TryDiscardCard(Card* card) {
    if (IsHumansDiscardTurn()) currentPlayer_->Discard(card);
}

void GameManager::TryAddThisCardAsThisPlayerZoomedCard(Card* card) {
    if (card != nullptr && IsThisGamePlayer()) currentPlayer_->RegisterZoomedCard(card);
}

void GameManager::OnKnock() {
    if (!CanEndRound("OnKnock")) return;
    ApplyToMatch(currentPlayer_, rules::MoveKind::Knock);
    winType_ = WinType::Knock;
    roundWinner = currentPlayer_;
    SetGamePhase(GamePhase::RoundEnded);
    currentPlayer_->DiscardBiggestCard();
}

void GameManager::OnGin() {
    if (!CanEndRound("OnGin")) return;
    ApplyToMatch(currentPlayer_, rules::MoveKind::Gin);
    winType_ = WinType::Gin;
    roundWinner = currentPlayer_;
    SetGamePhase(GamePhase::RoundEnded);
    currentPlayer_->DiscardBiggestCard();
}

void GameManager::OnBigGin() {
    if (!CanEndRound("OnBigGin")) return;
    ApplyToMatch(currentPlayer_, rules::MoveKind::BigGin);
    winType_ = WinType::BigGin;
    roundWinner = currentPlayer_;
    SetGamePhase(GamePhase::RoundEnded);
    RecordMove(MoveRecord::Action::BigGin, currentPlayer_, nullptr);
    EndThisGame();
}

void GameManager::Declare(WinType type) {
    switch (type) {
        case WinType::Knock:
            OnKnock();
            return;
        case WinType::Gin:
            OnGin();
            return;
        case WinType::BigGin:
            OnBigGin();
            return;
        case WinType::Undercut:
            engine::Log::Error("Declare: an undercut is a score, not a way to end the round");
            return;
    }
}

bool GameManager::CanEndRound(const char* operation) const {
    // Only the seat that has drawn may end the round, and only once; the human only while its
    // turn time lasts (after that the turn is played for it).
    if (currentPlayer_ == nullptr || _gamePhase != GamePhase::Discard) {
        engine::Log::Error(std::string(operation) + ": the round cannot end in phase " +
                           ToString(_gamePhase));
        return false;
    }
    if (!IsLegalMove(currentPlayer_, SeatMove::EndRound)) return false;
    if (IsThisGamePlayer() && currentPlayer_->TimeIsOver()) {
        engine::Log::Error(std::string(operation) + ": the turn time is over");
        return false;
    }
    return true;
}

void GameManager::LandCardsHeadingForHands() {
    // The human may still hold a card in a drag, or a card may be flying back into a hand,
    // when the round ends: end the drag and land such flights now, so that every card is in
    // its hand when the deadwood is counted and the round end lays the hands out.
    CardsExtensions::StopCardsDragging(scene());
    engine::GameObject* holder = CardsExtensions::AssignCardHolder(scene());
    if (holder == nullptr) return;
    std::vector<Card*> homing;
    for (engine::Transform* child : holder->transform().children()) {
        Card* card = child->gameObject().GetComponent<Card>();
        if (card == nullptr) continue;
        engine::GameObject* target = card->cardDestination.parentToReturnTo;
        const bool toHand = (thisPlayerHand != nullptr && target == &thisPlayerHand->gameObject()) ||
                            (otherPlayerHand != nullptr && target == &otherPlayerHand->gameObject());
        if (toHand) homing.push_back(card);
    }
    for (Card* card : homing) engine::Tweens::Kill(card->transform(), /*complete=*/true);
}

void GameManager::EndThisGame() {
    // Once per round: the deadwood is counted and the round end screen opened one time.
    roundEndStarted_ = true;
    LandCardsHeadingForHands();
    const bool matchScored = matchFollowsTable_ && (match_.phase == GamePhase::RoundEnded ||
                                                    match_.phase == GamePhase::GameEnded);
    int32_t deadwood = thisPlayerHand != nullptr ? thisPlayerHand->GetDeadwoodScore() : 0;
    if (matchScored) deadwood = HumansDeadwoodAfterLayoffs(match_.roundEnd.outcome);
    deadwoodValues.push_back(deadwood);
    engine::Log::Info("Deadwood of the round: " + std::to_string(deadwood));
    if (matchScored) OnMatchRoundScoredCB.Invoke(match_);
    OnGameFinishedCB.Invoke();
    if (winType_ == WinType::Knock) {
        ShowEndRoundScreenEndRoundScreen();
        return;
    }
    ShowBanner(UpperCase(ToString(winType_)), kWinBannerTime);
    const uint64_t epoch = playEpoch_;
    // The round end's first wait, at the table's pace like the screen's own.
    const TablePace* pace = TablePace::InScene(scene());
    const float delay = kEndRoundScreenDelay * (pace != nullptr ? pace->delayScale() : 1.0f);
    engine::Timer(scene(), delay, lifetime_.Guard([this, epoch] {
        if (epoch == playEpoch_ && _gamePhase == GamePhase::RoundEnded)
            ShowEndRoundScreenEndRoundScreen();
    }));
}

void GameManager::ShowEndRoundScreenEndRoundScreen() {
    engine::Log::Info("Round ended: opening the round end screen");
    OnShowEndRoundScreenCB.Invoke();
}

// --- Redraw ---------------------------------------------------------------------------------

void GameManager::CollectCards(bool isCurrentPlayer) {
    Hand* hand = isCurrentPlayer ? thisPlayerHand : otherPlayerHand;
    if (hand == nullptr) return;
    hand->ReturnCardsToDeck();
    const double done = scene().clock().time() + kRedrawReturnTime;
    if (isCurrentPlayer) {
        playerFinishSwapTime = done;
    } else {
        opponentFinishSwapTime = done;
    }
}

void GameManager::PerformCardsRedraw(bool playerAgreed, bool opponentAgreed) {
    if (!playerAgreed && !opponentAgreed) {
        TakeOrPassGamePhase();
        return;
    }
    if (_gamePhase == GamePhase::GameEnded || deck == nullptr) {
        engine::Log::Error(kGameAlreadyEnded);
        return;
    }
    std::vector<Hand*> dealOrder;
    if (playerAgreed && opponentAgreed) {
        dealOrder = CreateHandDealOrder();
    } else {
        dealOrder = {playerAgreed ? thisPlayerHand : otherPlayerHand};
    }
    if (!playerAgreed) playerFinishSwapTime = 0;
    if (!opponentAgreed) opponentFinishSwapTime = 0;
    // A bot's move scheduled for the old hands must not run on the new ones.
    ++playEpoch_;
    matchFollowsTable_ = false;
    botAction = nullptr;
    if (discardPile != nullptr) discardPile->ReturnCardsToDeck();
    gameData_->IncreaseSeed();
    ResetResettables(true);
    ResetPlayers();
    const double now = scene().clock().time();
    const double dealAt = std::max({playerFinishSwapTime, opponentFinishSwapTime, now});
    const auto wait = static_cast<float>(dealAt - now + kRedrawDealPause);
    swapCardsTimer.RestartTimer(scene(), wait, lifetime_.Guard([this, dealOrder] {
        if (deck == nullptr) return;
        RecordMove(MoveRecord::Action::Deal, nullptr, nullptr,
                   deck->PrepareDeckToReorder(gameData_->gameRandomSeed, dealOrder));
    }));
}

// Points the player at whichever piles the current phase can use: the discard pile for the offer
// and for discarding, the stock when it must be drawn from, and both when either may be.
void GameManager::ShakeValidDeck() {
    switch (_gamePhase) {
        case GamePhase::PassTakeDiscard:
        case GamePhase::Discard:
            if (discardPile != nullptr) discardPile->Shake();
            break;
        case GamePhase::TakeCard:
            if (discardPile != nullptr) discardPile->Shake();
            if (deck != nullptr) deck->Shake();
            break;
        case GamePhase::TakeStockPile:
            if (deck != nullptr) deck->Shake();
            break;
        default:
            break;
    }
}

// --- Queries --------------------------------------------------------------------------------

bool GameManager::IsThisGamePlayerAndTimeIsNotOver() const {
    return currentPlayer_ != nullptr && IsThisGamePlayer(currentPlayer_) &&
           !currentPlayer_->TimeIsOver();
}

// The common test behind the phase questions below. A matching phase is not enough: it is also
// false on the opponent's turn and once the human's time has run out.
bool GameManager::IsValidGamePhase(GamePhase gPhase) const {
    return _gamePhase == gPhase && IsThisGamePlayerAndTimeIsNotOver();
}

bool GameManager::IsPassOrTakePhase() const {
    return IsValidGamePhase(GamePhase::PassTakeDiscard);
}
bool GameManager::IsTakeFromStockPilePhase() const {
    return IsValidGamePhase(GamePhase::TakeStockPile);
}
bool GameManager::IsValidTimeToTakeCard() const {
    return IsValidGamePhase(GamePhase::TakeCard);
}
bool GameManager::IsValidTimeToDiscard() const {
    return IsValidGamePhase(GamePhase::Discard);
}

bool GameManager::IsHumansDiscardTurn() const {
    return IsValidTimeToDiscard() && IsLegalMove(currentPlayer_, SeatMove::Discard);
}

void GameManager::RegisterDroppedCard(Card* card) {
    if (currentPlayer_ != nullptr) currentPlayer_->RegisterNewCardMove(card);
}

bool GameManager::IsValidCardToDiscard(Card* card) const {
    return currentPlayer_ != nullptr && currentPlayer_->IsValidCardToDiscard(card);
}

bool GameManager::HumanMayEndTheRound(const Player* owner) const {
    return IsThisGamePlayerAndTimeIsNotOver() && IsThisGamePlayer(owner) &&
           !WhyMoveIsRefused(owner, SeatMove::EndRound);
}

bool GameManager::DrawFromStockOnTap(ITakeCard& stock) {
    if (!IsThisGamePlayerAndTimeIsNotOver()) return false;
    if (!IsLegalMove(currentPlayer_, SeatMove::TakeFromStock)) return false;
    currentPlayer_->TakeCard(&stock);
    return currentPlayer_->inAction;
}

PileReferee::DiscardPileTap GameManager::TapDiscardPile(ITakeCard& pile) {
    if (!IsThisGamePlayerAndTimeIsNotOver()) return DiscardPileTap::Nothing;
    if (PhaseAsksFor(_gamePhase, SeatMove::TakeFromDiscardPile)) {
        if (!IsLegalMove(currentPlayer_, SeatMove::TakeFromDiscardPile))
            return DiscardPileTap::Nothing;
        // Once the upcard is taken the offer is over: PASS goes at once, not when it lands.
        SetPassButtonVisible(false);
        currentPlayer_->TakeCard(&pile);
        return currentPlayer_->inAction ? DiscardPileTap::Took : DiscardPileTap::Nothing;
    }
    if (_gamePhase == GamePhase::Discard) {
        if (!IsLegalMove(currentPlayer_, SeatMove::Discard)) return DiscardPileTap::Nothing;
        currentPlayer_->DiscardZoomedCard();
        return DiscardPileTap::Discarded;
    }
    return DiscardPileTap::Nothing;
}

int32_t GameManager::GameSeed() const {
    return gameData() ? gameData()->gameRandomSeed : 0;
}

bool GameManager::IsThisGamePlayer() const {
    return IsThisGamePlayer(currentPlayer_);
}

// The human is recognised as whoever sits at thisPlayerHand, not by type or index, so exchanging
// the seats in playerList does not affect it. A null player gives false, which covers the time
// before anyone is on turn.
bool GameManager::IsThisGamePlayer(const Player* player) const {
    return player != nullptr && thisPlayerHand != nullptr &&
           thisPlayerHand->playerOfThisHand() == player;
}

bool GameManager::IsThisPlayerTurn(const Player* player) const {
    return player != nullptr && player == currentPlayer_;
}

bool GameManager::IsGameWithBot() const {
    return otherPlayerHand != nullptr &&
           dynamic_cast<const BotSeat*>(otherPlayerHand->playerOfThisHand()) != nullptr;
}

bool GameManager::isRoundEnded() const {
    return _gamePhase == GamePhase::RoundEnded;
}
bool GameManager::IsGameEnded() const {
    return _gamePhase == GamePhase::GameEnded;
}
Player* GameManager::GetWinnerOfMatch() const {
    return roundWinner;
}
int32_t GameManager::GetWinPrize() const {
    // Without a bid the answers are a prize of 0, chips as the currency and the id -1.
    return bid_ ? bid_->win() : 0;
}
CurrencyType GameManager::GetGameCurrencyType() const {
    return bid_ ? bid_->currencyType() : CurrencyType::Chips;
}
int32_t GameManager::GetBidID() const {
    return bid_ ? bid_->id() : -1;
}

std::optional<rules::BotLevel> GameManager::OpponentLevel() const {
    for (const std::unique_ptr<Player>& seat : playerList)
        if (const auto* bot = dynamic_cast<const BotSeat*>(seat.get())) return bot->level();
    return std::nullopt;
}

// Averages the human's deadwood over the rounds ended so far: 10 and 5 give 7.5, the sum being a
// double so that the fraction survives. If no round has ended, the deadwood now in the hand stands
// in, or 0 when there is no hand.
float GameManager::GetLastGameAverageDeadwood() const {
    if (deadwoodValues.empty())
        return thisPlayerHand != nullptr ? static_cast<float>(thisPlayerHand->GetDeadwoodScore())
                                         : 0.0f;
    double sum = 0;
    for (const int32_t value : deadwoodValues) sum += value;
    return static_cast<float>(sum / static_cast<double>(deadwoodValues.size()));
}

// --- Move records ---------------------------------------------------------------------------

void GameManager::RecordMove(MoveRecord::Action action, Player* seat, Card* card,
                             std::vector<Card*> order) {
    // With no listener there is nothing to build. The order arrives by value, so the list handed
    // on is separate from cardsPool and a later shuffle of the pool does not alter it.
    if (OnMoveCB.empty()) return;
    OnMoveCB.Invoke(MoveRecord{seat, action, card, std::move(order)});
}
