// gin-tool sim: whole games played headless through the real match controller and round end
// screen, one JSON line per game and a summary line.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "app/sim/GameRecord.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "services/DefaultCloudJsonDatabase.h"
#include "services/InMemoryCloudJsonDatabase.h"

namespace {

constexpr int kMaxGames = 10000000;
constexpr int kFailedStatus = 1;

std::optional<float> ParseSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return static_cast<float>(value);
}

// Fills `options` from the arguments; an error message when they cannot be used.
std::optional<std::string> ParseOptions(const ToolArgs& args, SimOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--check") {
            options.check = true;
            continue;
        }
        if (name == "--repro" || name == "--free-draws") {
            options.seededDraws = name == "--repro";
            continue;
        }
        if (i + 1 >= args.size()) return "sim: " + name + " needs a value";
        const std::string& value = args[++i];
        if (name == "--games") {
            const auto games = ParseInt32(value);
            if (!games || *games < 1 || *games > kMaxGames)
                return "sim: --games must be a whole number from 1 to " +
                       std::to_string(kMaxGames) + ", got '" + value + "'";
            options.games = *games;
        } else if (name == "--seed") {
            const auto seed = ParseInt32(value);
            if (!seed) return "sim: --seed must be a 32-bit integer, got '" + value + "'";
            options.seed = *seed;
        } else if (name == "--coins") {
            const auto coins = ParseInt32(value);
            if (!coins)
                return "sim: --coins must be a whole number of coins (32-bit), got '" + value + "'";
            options.coins = *coins;
        } else if (name == "--opponent") {
            static const std::map<std::string, SimOptions::Opponent> opponents = {
                {"easy", SimOptions::Opponent::Easy},
                {"medium", SimOptions::Opponent::Medium},
                {"hard", SimOptions::Opponent::Hard}};
            const auto found = opponents.find(value);
            if (found == opponents.end())
                return "sim: --opponent must be easy, medium or hard, got '" + value + "'";
            options.opponent = found->second;
        } else if (name == "--human") {
            static const std::map<std::string, SimOptions::Human> humans = {
                {"timeout", SimOptions::Human::Timeout},
                {"smart-touch", SimOptions::Human::SmartTouch},
                {"random-touch", SimOptions::Human::RandomTouch}};
            const auto found = humans.find(value);
            if (found == humans.end())
                return "sim: --human must be timeout, smart-touch or random-touch, got '" + value +
                       "'";
            options.human = found->second;
        } else if (name == "--player-starts") {
            if (value != "true" && value != "false")
                return "sim: --player-starts must be true or false, got '" + value + "'";
            options.playerStarts = value == "true";
        } else if (name == "--dt") {
            const auto dt = ParseSeconds(value);
            if (!dt || *dt <= 0 || *dt > 1)
                return "sim: --dt must be a frame time in seconds above 0 and at most 1, got '" +
                       value + "'";
            options.dt = *dt;
        } else {
            return "sim: unknown option '" + name + "'";
        }
    }
    return std::nullopt;
}

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

struct Summary {
    int games = 0;
    // By the round end screen's winner (after an undercut the defender).
    int humanWins = 0;
    int botWins = 0;
    int undercuts = 0;
    std::map<WinType, int> winTypes{{WinType::Knock, 0}, {WinType::Gin, 0}, {WinType::BigGin, 0}};
    long long turns = 0;
    // What the human's wallet gained over all games (each game starts from the same balance).
    long long coinChange = 0;

    void Add(const GameRecord& record) {
        ++games;
        (record.humanWon ? humanWins : botWins) += 1;
        undercuts += record.undercut ? 1 : 0;
        ++winTypes[record.winType];
        turns += record.turns;
        if (record.coinsBefore && record.coinsAfter)
            coinChange += static_cast<long long>(*record.coinsAfter) - *record.coinsBefore;
    }

    std::string ToJson(double wallSeconds) const {
        const double meanTurns = games > 0 ? static_cast<double>(turns) / games : 0;
        const double perSecond = wallSeconds > 0 ? games / wallSeconds : 0;
        return "{\"summary\":{\"games\":" + std::to_string(games) +
               ",\"human_round_wins\":" + std::to_string(humanWins) +
               ",\"bot_round_wins\":" + std::to_string(botWins) +
               ",\"win_types\":{\"Knock\":" + std::to_string(winTypes.at(WinType::Knock)) +
               ",\"Gin\":" + std::to_string(winTypes.at(WinType::Gin)) +
               ",\"BigGin\":" + std::to_string(winTypes.at(WinType::BigGin)) +
               "},\"undercuts\":" + std::to_string(undercuts) +
               ",\"mean_turns\":" + Number(meanTurns) +
               ",\"human_coin_change\":" + std::to_string(coinChange) +
               ",\"wall_seconds\":" + Number(wallSeconds) +
               ",\"games_per_second\":" + Number(perSecond) + "}}";
    }
};

}  // namespace

int RunSimCommand(const ToolArgs& args) {
    SimOptions options;
    if (const auto error = ParseOptions(args, options)) return BadArguments(*error);
    // The guest's player record lives in memory; nothing the sim plays may reach the stored
    // records of this machine.
    DefaultCloudJsonDatabase::Set(std::make_shared<InMemoryCloudJsonDatabase>());

    MeldProbe probe;
    SimGame game(options, probe);
    Summary summary;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < options.games; ++i) {
        // Seeds run on past the top of the range the way the game's own seed does.
        const auto seed =
            static_cast<int32_t>(static_cast<uint32_t>(options.seed) + static_cast<uint32_t>(i));
        const SimGame::Outcome outcome = game.Play(i, seed);
        if (!outcome.record) {
            std::printf("{\"error\":%s}\n", JsonString(outcome.error).c_str());
            std::fflush(stdout);
            std::fprintf(stderr, "gin-tool: sim: %s\n", outcome.error.c_str());
            return kFailedStatus;
        }
        std::printf("%s\n", outcome.record->ToJson().c_str());
        summary.Add(*outcome.record);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    std::printf("%s\n", summary.ToJson(wall.count()).c_str());
    return 0;
}
