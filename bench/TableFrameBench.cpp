// One frame (Scene::Step) of the built table in the middle of a round, headless: the turn
// timers running, the human's seat played by touches, the bot thinking and moving, cards
// flying now and then. Goal: at most 0.3 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "app/TableSceneBuilder.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SmartTouchHuman.h"
#include "app/sim/TableTouch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "rules/Bid.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A table whose round is past its deal and its first turns.
class MidGameTable {
public:
    explicit MidGameTable(int32_t seed) : table_(TableSceneBuilder::Build(scene_)), touch_(scene_) {
        human_.emplace(table_, touch_, probe_);
        scene_.MakeCurrent();
        table_.gameManager->StartNewGame(GameType::Quick, Bid(),
                                         GameData(seed, "bot", std::nullopt, 0, 0, true, true));
        // The deal, the upcard offer and a few turns.
        for (int i = 0; i < 30 * 60 && Playing(); ++i) Frame();
    }

    bool Playing() const {
        const GamePhase phase = table_.gameManager->gamePhase();
        return phase != GamePhase::RoundEnded && phase != GamePhase::GameEnded;
    }

    void Frame() {
        human_->BeforeFrame();
        touch_.Feed();
        scene_.Step(kFrame);
    }

private:
    MeldProbe probe_;
    engine::Scene scene_;
    TableScene table_;
    TableTouch touch_;
    std::optional<SmartTouchHuman> human_;
};

void BM_TableFrameMidGame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    int32_t seed = 1;
    auto table = std::make_unique<MidGameTable>(seed);
    for (auto _ : state) {
        table->Frame();
        if (!table->Playing()) {
            state.PauseTiming();
            table.reset();
            table = std::make_unique<MidGameTable>(++seed);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TableFrameMidGame)->Unit(benchmark::kMicrosecond);

}  // namespace
