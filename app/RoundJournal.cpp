/*
 * Has a signed-in player's quick games opened through the opener before they are dealt, and writes
 * the round out as JSON. Awake puts a hook on the match controller; a call of it either gets a
 * default answer at once or starts an opening, which Update polls until it is done and then
 * answers once. Describe stands apart from this: it reads the controller's current match and
 * changes nothing.
 */
#include "app/RoundJournal.h"

#include <utility>

#include "account/CoinAccount.h"
#include "engine/Scene.h"
#include "rules/CardFace.h"
#include "rules/Enumerations.h"
#include "rules/Move.h"

RoundJournal* RoundJournal::InScene(const engine::Scene& scene) {
    return scene.Registered<RoundJournal>();
}

void RoundJournal::Awake() {
    scene().Register(*this);
    if (!gameManager) gameManager = GameManager::InScene(scene());
    if (!gameManager) return;
    gameManager->openGame = [this](GameType type, rules::BotLevel bot, bool playerStarts,
                                   std::function<void(const GameManager::GameOpened&)> answer) {
        OpenGame(type, bot, playerStarts, std::move(answer));
    };
}

void RoundJournal::OnDestroy() {
    // The hook captured a bare `this`, so it has to go before this component does; a later call
    // through it would reach a dead object.
    if (gameManager) gameManager->openGame = nullptr;
    scene().Unregister(*this);
}

void RoundJournal::OpenGame(GameType type, rules::BotLevel bot, bool playerStarts,
                            std::function<void(const GameManager::GameOpened&)> answer) {
    const CoinAccount* coins = CoinAccount::InScene(scene());
    if (!opener || !coins || !coins->signedIn() || type != GameType::Quick) {
        answer(GameManager::GameOpened{});
        return;
    }
    // A game started while another waited replaces it: its answer is not wanted.
    opening_ = opener->Open(rules::BotLevelName(bot), playerStarts);
    answer_ = std::move(answer);
    // Polls right away, so an opening that is already done is answered within this call and not a
    // frame later.
    Update();
}

void RoundJournal::Update() {
    if (opener) opener->Poll();
    if (!opening_ || !opening_->IsDone()) return;
    GameManager::GameOpened opened;
    if (opening_->opened()) {
        opened.kind = GameManager::GameOpened::Kind::Opened;
        opened.gameId = opening_->gameId();
        opened.seed = opening_->seed();
        opened.playerStarts = opening_->playerStarts();
    } else {
        opened.kind = GameManager::GameOpened::Kind::NotOpened;
        opened.why = opening_->error();
    }
    opening_.reset();
    // Taken first: the answer may start another game, which may open another.
    auto answer = std::move(answer_);
    // A moved-from std::function is left in an unspecified state, so it is emptied by hand.
    // Clearing after the call would wipe the answer of a game started from inside it.
    answer_ = nullptr;
    if (answer) answer(opened);
}

Json RoundJournal::Describe() const {
    Json round = Json::object();
    if (!gameManager) return round;
    const rules::Match& match = gameManager->match();
    if (!gameManager->openedGameId().empty()) round["gameId"] = gameManager->openedGameId();
    round["seed"] = match.setup.seed;
    round["gameType"] = ToString(match.setup.gameType);
    Json moves = Json::array();
    for (const GameManager::PlayedMove& played : gameManager->playedMoves()) {
        Json move = Json::object();
        move["seat"] = played.move.seat == rules::Seat::Human ? "human" : "bot";
        move["action"] = rules::MoveName(played.move.kind);
        // Other kinds of move carry no "card" key at all.
        if (played.move.kind == rules::MoveKind::Discard)
            move["card"] = rules::FaceCode(played.move.card);
        if (played.timedOut) move["timedOut"] = true;
        moves.push_back(std::move(move));
    }
    round["moves"] = std::move(moves);
    return round;
}
