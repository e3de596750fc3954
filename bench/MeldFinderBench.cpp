// The meld finder runs after every move of a hand and for every card a bot weighs.
// - FindMelds11Cards: the rules core over a sweep of 10,000 different eleven-card hands (a hand
//   after drawing), so the hands do not sit in the cache. Goal: a median of at most 0.2
//   microseconds per call.
// - AutomaticFindSequences11Cards: the same search through a hand on the table, which also
//   marks the melds and lays the fan out again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchHands.h"
#include "engine/Scene.h"
#include "rules/Melds.h"
#include "table/CardTemplates.h"
#include "table/Constants.h"
#include "table/Hand.h"

namespace {

constexpr int kSweepHands = 10000;

void FindMelds11Cards(benchmark::State& state) {
    const auto hands = SweepHands(Constants::MAX_CARDS_ON_HAND, state.range(0) == 1, kSweepHands);
    rules::MeldSplit split;
    size_t next = 0;
    for (auto _ : state) {
        rules::FindMelds(hands[next], split);
        benchmark::DoNotOptimize(split.meldedPoints);
        benchmark::ClobberMemory();
        next = next + 1 == hands.size() ? 0 : next + 1;
    }
}
// 0: random hands from the whole deck (the goal); 1: meld-rich hands.
BENCHMARK(FindMelds11Cards)->Arg(0)->Arg(1);

constexpr int kHands = 64;

// Hands of eleven distinct cards dealt from a fixed-seed shuffle, so every run times the same
// hands.
class MeldFinderFixture : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override {
        scene = std::make_unique<engine::Scene>();
        std::mt19937 generator(20240517);
        std::vector<CardTemplates::Template> deck = CardTemplates::All();
        // Argument 1: hands from the ranks Four to Nine only, where most hands hold melds.
        if (state.range(0) == 1) {
            std::erase_if(deck, [](const CardTemplates::Template& t) {
                return t.value < CardValue::Four || t.value > CardValue::Nine;
            });
        }
        for (int h = 0; h < kHands; ++h) {
            std::shuffle(deck.begin(), deck.end(), generator);
            engine::GameObject* object = scene->CreateGameObject("Hand");
            Hand* hand = object->AddComponent<Hand>();
            for (int i = 0; i < Constants::MAX_CARDS_ON_HAND; ++i) {
                CardTemplates::CreateCardObject(*scene, &object->transform(), deck[i].value,
                                                deck[i].color);
            }
            hand->gameIsStarted = true;
            hands.push_back(hand);
        }
    }

    void TearDown(benchmark::State&) override {
        hands.clear();
        scene.reset();
    }

    std::unique_ptr<engine::Scene> scene;
    std::vector<Hand*> hands;
};

BENCHMARK_DEFINE_F(MeldFinderFixture, AutomaticFindSequences11Cards)(benchmark::State& state) {
    size_t next = 0;
    for (auto _ : state) {
        hands[next]->AutomaticFindSequences();
        next = (next + 1) % hands.size();
    }
    benchmark::DoNotOptimize(hands.front()->sequencesList.size());
}
// 0: random hands from the whole deck (the goal); 1: meld-rich hands.
BENCHMARK_REGISTER_F(MeldFinderFixture, AutomaticFindSequences11Cards)->Arg(0)->Arg(1);

}  // namespace
