#include "app/sim/SimGame.h"

#include <memory>

#include "app/TableSceneBuilder.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/MoveLog.h"
#include "app/sim/RandomTouchHuman.h"
#include "app/sim/SmartTouchHuman.h"
#include "app/sim/TableInvariants.h"
#include "app/sim/TableTouch.h"
#include "engine/Scene.h"
#include "match/GameManager.h"
#include "players/BotEasy.h"
#include "players/BotMedium.h"
#include "players/Player.h"
#include "rules/Bid.h"
#include "rules/Card.h"
#include "rules/CardCode.h"
#include "rules/Constants.h"
#include "rules/GameData.h"
#include "rules/Hand.h"
#include "table/BotHand.h"

namespace {

std::vector<std::string> FinalCodes(const std::vector<Card*>& cards) {
    std::vector<std::string> codes;
    for (const Card* card : cards) codes.push_back(CardCode::Format(*card));
    return codes;
}

// The points of the cards outside melds, read from the hand without recounting it (a recount
// would refresh the knock button).
int DeadwoodPoints(const Hand& hand) {
    int points = 0;
    for (const Card* card : hand.GetNotSequencedCards()) points += card->GetCardPointsValue();
    return points;
}

std::string OpponentName(const Player* bot) {
    if (dynamic_cast<const BotEasy*>(bot) != nullptr) return "BotEasy";
    if (dynamic_cast<const BotMedium*>(bot) != nullptr) return "BotMedium";
    return "unknown";
}

std::unique_ptr<HumanDriver> MakeDriver(SimOptions::Human human, const TableScene& table,
                                        TableTouch& touch, MeldProbe& probe, uint32_t seed) {
    switch (human) {
        case SimOptions::Human::SmartTouch:
            return std::make_unique<SmartTouchHuman>(table, touch, probe);
        case SimOptions::Human::RandomTouch:
            return std::make_unique<RandomTouchHuman>(table, touch, seed);
        case SimOptions::Human::Timeout:
            break;
    }
    return std::make_unique<TimeoutHuman>();
}

// Raised by EndThisGame (and by CloseThisGame, which the sim never reaches): the round is over.
class RoundEndWatch {
public:
    explicit RoundEndWatch(const engine::Scene& scene) : scene_(scene) {
        GameManager::OnGameFinishedCB.Add([this] { endedAt_ = scene_.clock().time(); },
                                          {this, "RoundEnded"});
    }
    ~RoundEndWatch() { GameManager::OnGameFinishedCB.Remove({this, "RoundEnded"}); }
    RoundEndWatch(const RoundEndWatch&) = delete;
    RoundEndWatch& operator=(const RoundEndWatch&) = delete;

    bool ended() const { return endedAt_ >= 0; }
    double endedAt() const { return endedAt_; }

private:
    const engine::Scene& scene_;
    double endedAt_ = -1;
};

}  // namespace

const char* SimGame::HumanName(SimOptions::Human human) {
    switch (human) {
        case SimOptions::Human::Timeout:
            return "timeout";
        case SimOptions::Human::SmartTouch:
            return "smart-touch";
        case SimOptions::Human::RandomTouch:
            return "random-touch";
    }
    return "";
}

SimGame::Outcome SimGame::Play(int index, int32_t seed) {
    engine::Scene scene;
    const TableScene table = TableSceneBuilder::Build(scene);
    TableTouch touch(scene);
    MoveLog log(table);
    RoundEndWatch roundEnd(scene);
    const std::unique_ptr<HumanDriver> driver =
        MakeDriver(options_.human, table, touch, probe_, static_cast<uint32_t>(seed));

    GameManager& manager = *table.gameManager;
    const double startedAt = scene.clock().time();
    manager.StartNewGame(GameType::Quick, Bid(),
                         GameData(seed, "bot", std::nullopt, 0, 0, options_.playerStarts, true));
    const std::string where =
        "game " + std::to_string(index) + " (seed " + std::to_string(seed) + ")";
    while (!roundEnd.ended()) {
        if (scene.clock().time() - startedAt > options_.maxGameSeconds) {
            return {std::nullopt, where + " did not end within " +
                                      std::to_string(static_cast<int>(options_.maxGameSeconds)) +
                                      " s of game time; phase " + ToString(manager.gamePhase())};
        }
        driver->BeforeFrame();
        touch.Feed();
        scene.Step(options_.dt);
        if (options_.check) {
            if (const auto violation = FindTableViolation(table)) {
                return {std::nullopt,
                        where + " at " + std::to_string(scene.clock().time()) + " s (frame " +
                            std::to_string(scene.clock().frameCount()) + "): " + *violation};
            }
        }
    }

    GameRecord record;
    record.game = index;
    record.seed = seed;
    record.dealSeed = manager.gameData() ? manager.gameData()->gameRandomSeed : seed;
    record.opponent = OpponentName(table.opponentHand->playerOfThisHand());
    record.human = HumanName(options_.human);
    record.playerStarts = options_.playerStarts;
    record.humanHand = log.humanDealt();
    record.botHand = log.botDealt();
    record.upcard = log.upcard();
    record.moves = log.moves();
    record.winType = manager.winType();
    record.humanWon = manager.roundWinner != nullptr &&
                      manager.roundWinner == table.playerHand->playerOfThisHand();
    record.humanFinal = FinalCodes(table.playerHand->GetCardsFromZone());
    record.botFinal = FinalCodes(table.opponentHand->GetCardsFromZone());
    record.humanDeadwood = DeadwoodPoints(*table.playerHand);
    record.botDeadwood = DeadwoodPoints(*table.opponentHand);
    record.gameSeconds = roundEnd.endedAt() - startedAt;
    record.turns = log.draws();
    return {record, ""};
}
