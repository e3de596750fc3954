// The cost of one animation stage with the table at its busiest: every card in flight (a world
// move under the card holder, with a turn) and a few screen fades, about sixty animations.
#include <benchmark/benchmark.h>

#include "engine/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::LoopType;
using engine::Tweens;

void BM_TweenStep(benchmark::State& state) {
    engine::Scene scene;
    auto* holder = scene.CreateGameObject("CardHolder");
    holder->transform().SetLocalScale({0.9f, 0.9f, 1});
    const int cards = static_cast<int>(state.range(0));
    for (int i = 0; i < cards; ++i) {
        auto& card = scene.CreateGameObject("card", &holder->transform())->transform();
        // Endless yoyo loops keep every flight running for the whole measurement.
        Tweens::Move(card, {960.0f + i, 540, 0}, 0.3f).SetLoops(-1, LoopType::Yoyo);
        if (i % 2 == 0) Tweens::LocalRotate(card, {0, 180, 0}, 0.3f).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 8; ++i) {
        auto* group = scene.CreateGameObject("screen")->AddComponent<engine::CanvasGroup>();
        Tweens::Fade(*group, 0, 0.35f).SetLoops(-1, LoopType::Yoyo);
    }
    state.counters["tweens"] = static_cast<double>(scene.tweens().ActiveCount());
    for (auto _ : state) {
        scene.clock().Advance(1.0f / 60);
        scene.tweens().Step();
    }
}
BENCHMARK(BM_TweenStep)->Arg(35)->Arg(52);

}  // namespace
