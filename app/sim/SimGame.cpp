/*
 * Plays one round per call on a simulated table and turns it into a GameRecord, or into an error
 * text when the round breaks an invariant or runs too long. Play gets a table ready, PlayOn
 * attaches the log, the watches and the human's driver to it, starts the game and steps frames
 * until the round is scored. What happened arrives through callbacks: the log gathers the deal and
 * the moves, RoundWatch the final hands and the settlement, and the record is filled from both
 * after the loop. The scene and table outlive a call, so the objects that subscribe to them must
 * be gone before the table is dropped.
 */
#include "app/sim/SimGame.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TableSceneBuilder.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/MoveLog.h"
#include "app/sim/RandomTouchHuman.h"
#include "app/sim/SimTable.h"
#include "app/sim/SmartTouchHuman.h"
#include "app/sim/TableInvariants.h"
#include "app/sim/TableTouch.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "players/BotSeat.h"
#include "players/Player.h"
#include "rules/Bid.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/RoundResult.h"
#include "services/InMemoryCloudJsonDatabase.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Constants.h"
#include "table/Hand.h"

namespace {

std::vector<std::string> FinalCodes(const std::vector<Card*>& cards) {
    std::vector<std::string> codes;
    codes.reserve(cards.size());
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

// Names the seat that actually plays rather than the option asked for; a null player or one that
// is not a BotSeat gives "unknown".
std::string OpponentName(const Player* bot) {
    const auto* seat = dynamic_cast<const BotSeat*>(bot);
    return seat != nullptr ? BotNameOf(seat->level()) : "unknown";
}

// The lambda keeps the level by value, so the manager can hold on to it without depending on the
// options.
std::function<std::unique_ptr<Player>(Deck*)> OpponentFactory(SimOptions::Opponent opponent) {
    return [level = BotLevelOf(opponent)](Deck* deck) {
        return std::make_unique<BotSeat>(deck, level);
    };
}

// Only the random finger uses the seed and only the smart one the probe. Timeout leaves the switch
// for the return below it, so a value outside the enum also gets a driver that leaves play to the
// turn timer.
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

// Watches a game to its settlement: the end of its round (EndThisGame raises the game-finished
// callbacks; closing the game raises them once more, later) with the hands as they were then,
// before the round end screen takes their cards, and the round end screen's result.
class RoundWatch {
public:
    // Both callbacks capture this, hence no copying. The scored callback is removed by hand in the
    // destructor, under the same owner and name it was added with.
    explicit RoundWatch(const SimTable& sim) : sim_(sim) {
        roundEnded_ = sim.table.gameManager->OnGameFinishedCB.Subscribe([this] { OnRoundEnded(); });
        sim_.roundEnd.screen->OnRoundScoredCB.Add(
            [this](const RoundResult& result) { OnRoundScored(result); }, {this, "RoundScored"});
    }
    ~RoundWatch() {
        sim_.roundEnd.screen->OnRoundScoredCB.Remove({this, "RoundScored"});
    }
    RoundWatch(const RoundWatch&) = delete;
    RoundWatch& operator=(const RoundWatch&) = delete;

    bool scored() const { return result_.has_value(); }
    // Both only once the game is scored.
    const RoundResult& result() const { return *result_; }
    double scoredAt() const { return scoredAt_; }

    // The round's end; all only once it has ended.
    double endedAt() const { return endedAt_; }
    const std::vector<std::string>& humanFinal() const { return humanFinal_; }
    const std::vector<std::string>& botFinal() const { return botFinal_; }
    int humanDeadwood() const { return humanDeadwood_; }
    int botDeadwood() const { return botDeadwood_; }

private:
    void OnRoundEnded() {
        // The first call wins: the later one, when the game is closed, would overwrite the hands
        // and the time with those of a table already cleared up.
        if (endedAt_ >= 0) return;
        endedAt_ = Now();
        const TableScene& table = sim_.table;
        humanFinal_ = FinalCodes(table.playerHand->GetCardsFromZone());
        botFinal_ = FinalCodes(table.opponentHand->GetCardsFromZone());
        humanDeadwood_ = DeadwoodPoints(*table.playerHand);
        botDeadwood_ = DeadwoodPoints(*table.opponentHand);
    }

    void OnRoundScored(const RoundResult& result) {
        if (result_) return;
        result_ = result;
        scoredAt_ = Now();
    }

    double Now() const { return sim_.table.scene->clock().time(); }

    const SimTable& sim_;
    // Negative means the round has not ended; a time of 0 already counts as an end.
    double endedAt_ = -1;
    std::vector<std::string> humanFinal_;
    std::vector<std::string> botFinal_;
    int humanDeadwood_ = 0;
    int botDeadwood_ = 0;
    std::optional<RoundResult> result_;
    double scoredAt_ = -1;
    // Declared last and so destroyed first, before the fields its callback writes.
    engine::Subscription roundEnded_;
};

// Call only once watch.scored() is true, since result() reads the optional unchecked. The human's
// and bot's deadwood were counted from the hands at the round's end; the winner's and loser's come
// from the settlement.
void RecordRoundEnd(const RoundWatch& watch, GameRecord& record) {
    record.humanFinal = watch.humanFinal();
    record.botFinal = watch.botFinal();
    record.humanDeadwood = watch.humanDeadwood();
    record.botDeadwood = watch.botDeadwood();
    const RoundResult& result = watch.result();
    record.layoffs = FinalCodes(result.layoffCards);
    record.humanWon = result.humanWon;
    record.undercut = result.undercut;
    record.winnerDeadwood = result.winnerDeadwood;
    record.loserDeadwood = result.loserDeadwood;
    record.points = result.roundPoints;
    record.bonus = result.bonus;
    record.humanScore = result.humanScore;
    record.botScore = result.opponentScore;
    record.coinsBefore = result.coinsBefore;
    record.coinsAfter = result.coinsAfter;
}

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

SimGame::SimGame(const SimOptions& options, MeldProbe& probe) : options_(options), probe_(probe) {
    // One database serves each scene built here, because services_ is registered anew with every
    // new scene.
    services_.cloud = std::make_shared<InMemoryCloudJsonDatabase>();
}

SimGame::~SimGame() {
    DropTable();
}

void SimGame::DropTable() {
    // The table goes first because it points at objects the scene holds. With nothing built yet
    // both resets do nothing.
    table_.reset();
    scene_.reset();
}

void SimGame::SeedDraws(int32_t seed) {
    // Needs scene_ to exist. Without seededDraws a reused scene's generator simply runs on from
    // the game before.
    if (options_.seededDraws) scene_->random().Seed(seed);
}

SimTable& SimGame::TableForNextGame(int32_t seed) {
    if (table_ && options_.reuseTable) {
        SeedDraws(seed);
        table_->ResetForNextGame(*scene_, options_.coins);
        return *table_;
    }
    DropTable();
    scene_ = std::make_unique<engine::Scene>();
    scene_->Register(services_);
    SeedDraws(seed);
    table_ = SimTable::Build(*scene_, options_.coins);
    return *table_;
}

SimGame::Outcome SimGame::Play(int index, int32_t seed) {
    SimTable& sim = TableForNextGame(seed);
    // The log, watches and driver are locals of PlayOn, so they have unsubscribed by the time the
    // table may be dropped below.
    Outcome outcome = PlayOn(sim, index, seed);
    // A game cut short leaves its table anywhere; one that ended may be played on again.
    if (!outcome.record || !options_.reuseTable) DropTable();
    return outcome;
}

SimGame::Outcome SimGame::PlayOn(SimTable& sim, int index, int32_t seed) {
    engine::Scene& scene = *scene_;
    const TableScene& table = sim.table;
    TableTouch touch(scene);
    MoveLog log(table);
    const RoundWatch watch(sim);
    const MoveTurnWatch turns(table);
    // Declared after touch, which it may refer to, and so destroyed before it. The log and watches
    // above are likewise in place before StartNewGame, or they could miss the deal.
    const std::unique_ptr<HumanDriver> driver =
        MakeDriver(options_.human, table, touch, probe_, static_cast<uint32_t>(seed));

    GameManager& manager = *table.gameManager;
    manager.opponentFactory = OpponentFactory(options_.opponent);
    // Limits and durations are measured from here, so they hold even if a reused scene's clock
    // does not start at 0.
    const double startedAt = scene.clock().time();
    manager.StartNewGame(GameType::Quick, Bid(),
                         GameData(seed, "bot", std::nullopt, 0, 0, options_.playerStarts, true));
    const std::string where =
        "game " + std::to_string(index) + " (seed " + std::to_string(seed) + ")";
    while (!watch.scored()) {
        // Game time, not real time: at the default 1/60 s a frame, 3600 s allows about 216000
        // frames.
        if (scene.clock().time() - startedAt > options_.maxGameSeconds) {
            return {std::nullopt, where + " did not end within " +
                                      std::to_string(static_cast<int>(options_.maxGameSeconds)) +
                                      " s of game time; phase " + ToString(manager.gamePhase())};
        }
        driver->BeforeFrame();
        touch.Feed();
        scene.Step(options_.dt);
        if (options_.check) {
            // A turn violation is reported ahead of a table one, and only one is named. The frame
            // that scores the round is checked too, so a violation there discards the finished
            // game.
            std::optional<std::string> violation = turns.violation();
            if (!violation) violation = FindTableViolation(sim);
            if (violation) {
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
    // Without the null check, no winner and an empty human seat would compare equal and count as
    // the human's.
    record.humanEndedRound = manager.roundWinner != nullptr &&
                             manager.roundWinner == table.playerHand->playerOfThisHand();
    RecordRoundEnd(watch, record);
    // Started at 100 s, ended at 160 and scored at 163, a round records 60 here and 63 as settled.
    record.gameSeconds = watch.endedAt() - startedAt;
    record.settledSeconds = watch.scoredAt() - startedAt;
    // Counts cards taken from the stock or the discard pile by either seat, so human, bot, human
    // makes 3; discards add nothing.
    record.turns = log.draws();
    return {record, ""};
}
