// What gin-server does to check a round entry, without the HTTP and the store around it:
// - BM_RoundVerifyReplay: a recorded game (the moves of both seats, a timed-out human turn now
//   and then) played again from its seed with the bot's policy choosing each of its moves
//   again, deal to score (rules::ReplayGame). Goal: under 20 µs.
// - BM_RoundVerifyFromJson: the same with the entry's moves read from their JSON first
//   (RoundClaim::Read), as the ledger endpoint does.
// The argument is the bot: 0 easy, 1 medium, 2 hard. 64 games of different seeds in turn.
#include <benchmark/benchmark.h>

#include <vector>

#include "rules/RoundReplay.h"
#include "server/RoundClaim.h"
#include "tests/server/PlayedGame.h"

namespace {

struct RecordedGame {
    rules::MatchSetup setup;
    nlohmann::json round;
    std::vector<rules::RecordedMove> moves;
};

rules::BotLevel LevelOf(int64_t arg) {
    return arg == 0 ? rules::BotLevel::Easy
                    : (arg == 1 ? rules::BotLevel::Medium : rules::BotLevel::Hard);
}

std::vector<RecordedGame> Games(rules::BotLevel bot) {
    std::vector<RecordedGame> games;
    for (int32_t seed = 1000; games.size() < 64; seed += 7919) {
        const played_game::PlayedGame played = played_game::Play(seed, seed % 2 == 0, bot, 4);
        if (!played.ended) continue;
        RecordedGame game;
        game.setup.seed = seed;
        game.setup.humanStarts = seed % 2 == 0;
        game.round = {{"gameId", "bench"}, {"gameType", "Quick"}, {"moves", played.moves}};
        game.moves = std::get<std::optional<server::RoundClaim>>(server::RoundClaim::Read(game.round))
                         ->moves;
        games.push_back(std::move(game));
    }
    return games;
}

void BM_RoundVerifyReplay(benchmark::State& state) {
    const rules::BotLevel bot = LevelOf(state.range(0));
    const std::vector<RecordedGame> games = Games(bot);
    size_t next = 0;
    int64_t moves = 0;
    for (auto _ : state) {
        const RecordedGame& game = games[next];
        const rules::ReplayResult result = rules::ReplayGame(game.setup, bot, game.moves);
        if (!result.ok) state.SkipWithError("a true game was refused");
        benchmark::DoNotOptimize(result.coinChange);
        moves += static_cast<int64_t>(game.moves.size());
        next = (next + 1) % games.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["moves_per_game"] =
        benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RoundVerifyReplay)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_RoundVerifyFromJson(benchmark::State& state) {
    const rules::BotLevel bot = LevelOf(state.range(0));
    const std::vector<RecordedGame> games = Games(bot);
    size_t next = 0;
    for (auto _ : state) {
        const RecordedGame& game = games[next];
        const auto claim = server::RoundClaim::Read(game.round);
        const auto* read = std::get_if<std::optional<server::RoundClaim>>(&claim);
        if (read == nullptr || !*read) {
            state.SkipWithError("a true game could not be read");
            break;
        }
        const rules::ReplayResult result = rules::ReplayGame(game.setup, bot, (*read)->moves);
        if (!result.ok) state.SkipWithError("a true game was refused");
        benchmark::DoNotOptimize(result.coinChange);
        next = (next + 1) % games.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundVerifyFromJson)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
