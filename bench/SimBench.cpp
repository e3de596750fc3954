// Throughput of `gin-tool sim --human smart-touch --dt 0.05`: whole games played headless
// through the real match controller and round end screen, deal to coin settlement, one per
// iteration, all on one table set back between games as the tool does. Goal: at least 900
// games per second on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/sim/MeldProbe.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "engine/Log.h"

namespace {

// `reuseTable` false builds and tears down a table per game (`--fresh-tables`), for the ratio.
void PlaySmartTouchGames(benchmark::State& state, bool reuseTable) {
    engine::Log::SetConsoleEnabled(false);
    SimOptions options;
    options.human = SimOptions::Human::SmartTouch;
    options.dt = 0.05f;
    options.reuseTable = reuseTable;
    MeldProbe probe;
    SimGame game(options, probe);
    int32_t seed = 1;
    for (auto _ : state) {
        const SimGame::Outcome outcome = game.Play(0, seed++);
        if (!outcome.record) state.SkipWithError(outcome.error.c_str());
        benchmark::DoNotOptimize(outcome.record);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SimSmartTouchGame(benchmark::State& state) {
    PlaySmartTouchGames(state, true);
}
BENCHMARK(BM_SimSmartTouchGame)->Unit(benchmark::kMillisecond);

void BM_SimFreshTableGame(benchmark::State& state) {
    PlaySmartTouchGames(state, false);
}
BENCHMARK(BM_SimFreshTableGame)->Unit(benchmark::kMillisecond);

}  // namespace
