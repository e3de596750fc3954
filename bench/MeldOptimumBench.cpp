// The game's fixed greedy meld finder beside the best possible melds (an exhaustive search over
// the hand's melds), on the same hands: 10,000 different hands in a sweep, so they do not sit in
// the cache, and 64 hands again and again ("hot"), for eleven cards (after a draw) and ten (after
// the discard), from the whole deck and meld-rich (ranks Four to Nine only).
//
// Arguments: cards (11 or 10), meld-rich (0 or 1), hot (0: sweep, 1: hot).
// Counter on the greedy finder: greedy_short_pct, the share of the hands where it leaves more
// deadwood than the best arrangement.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/BenchHands.h"
#include "rules/Melds.h"
#include "rules/OptimalMelds.h"

namespace {

constexpr size_t kSweepHands = 10000;
constexpr size_t kHotHands = 64;

std::vector<std::vector<CardFace>> HandsFor(const benchmark::State& state) {
    const auto cards = static_cast<size_t>(state.range(0));
    const bool meldRich = state.range(1) == 1;
    const bool hot = state.range(2) == 1;
    std::vector<std::vector<CardFace>> hands = SweepHands(cards, meldRich, kSweepHands);
    if (hot) hands.resize(kHotHands);
    return hands;
}

double GreedyShortPercent(const std::vector<std::vector<CardFace>>& hands) {
    size_t shorter = 0;
    for (const auto& hand : hands) {
        rules::MeldSplit greedy;
        rules::BestMelds best;
        rules::FindMelds(hand, greedy);
        rules::FindBestMelds(hand, best);
        shorter += greedy.deadwoodPoints > best.deadwoodPoints ? 1 : 0;
    }
    return 100.0 * static_cast<double>(shorter) / static_cast<double>(hands.size());
}

void BM_GreedyMelds(benchmark::State& state) {
    const auto hands = HandsFor(state);
    rules::MeldSplit split;
    size_t next = 0;
    for (auto _ : state) {
        rules::FindMelds(hands[next], split);
        benchmark::DoNotOptimize(split.deadwoodPoints);
        benchmark::ClobberMemory();
        next = next + 1 == hands.size() ? 0 : next + 1;
    }
    state.counters["greedy_short_pct"] = GreedyShortPercent(hands);
}

void BM_BestMelds(benchmark::State& state) {
    const auto hands = HandsFor(state);
    rules::BestMelds best;
    size_t next = 0;
    for (auto _ : state) {
        rules::FindBestMelds(hands[next], best);
        benchmark::DoNotOptimize(best.deadwoodPoints);
        benchmark::ClobberMemory();
        next = next + 1 == hands.size() ? 0 : next + 1;
    }
}

void HandArguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"cards", "meld_rich", "hot"});
    for (const int cards : {11, 10})
        for (const int meldRich : {0, 1})
            for (const int hot : {0, 1}) bench->Args({cards, meldRich, hot});
}

BENCHMARK(BM_GreedyMelds)->Apply(HandArguments);
BENCHMARK(BM_BestMelds)->Apply(HandArguments);

}  // namespace
