// Games on the match alone against games on the table, and the cost of the match's moves.
// - BM_MatchGame / BM_TableGame: whole smart-touch games against each bot (0 easy, 1 medium,
//   2 hard), one per iteration, as `gin-tool sim` plays them with and without --table (the
//   table at --dt 0.05, set back between games). Goal: the match at least 20 times the
//   table's games per second.
// - BM_MatchRoundReplay: a recorded round played again from its seed and moves, deal to score.
//   Goal: under 20 µs. BM_MatchApplyPerMove: the same replays counted per move applied.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/sim/MatchGame.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "engine/Log.h"
#include "rules/BotPolicy.h"
#include "rules/Match.h"

namespace {

SimOptions SmartTouchAgainst(int64_t opponent) {
    SimOptions options;
    options.human = SimOptions::Human::SmartTouch;
    options.opponent = static_cast<SimOptions::Opponent>(opponent);
    options.dt = 0.05f;
    return options;
}

// One game per iteration on `game` (a MatchGame or a SimGame), each from the next seed.
template <class Game>
void PlayGames(benchmark::State& state, Game& game) {
    int32_t seed = 1;
    for (auto _ : state) {
        const SimGame::Outcome outcome = game.Play(0, seed++);
        if (!outcome.record) state.SkipWithError(outcome.error.c_str());
        benchmark::DoNotOptimize(outcome.record);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MatchGame(benchmark::State& state) {
    const SimOptions options = SmartTouchAgainst(state.range(0));
    MatchGame game(options);
    PlayGames(state, game);
}
BENCHMARK(BM_MatchGame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TableGame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const SimOptions options = SmartTouchAgainst(state.range(0));
    MeldProbe probe;
    SimGame game(options, probe);
    PlayGames(state, game);
}
BENCHMARK(BM_TableGame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A round as a server would be sent it: the game's seed and the moves of both seats.
struct RecordedRound {
    int32_t seed = 0;
    std::vector<rules::Move> moves;
};

// Rounds of the medium bot against the hard bot, played once and written down.
std::vector<RecordedRound> RecordRounds(int count) {
    std::vector<RecordedRound> rounds;
    for (int32_t seed = 1; static_cast<int>(rounds.size()) < count; ++seed) {
        RecordedRound round;
        round.seed = seed;
        rules::MatchSetup setup;
        setup.seed = seed;
        rules::MatchEvents events;
        rules::Match match = rules::StartMatch(setup, events);
        rules::Rng rng = rules::Rng::ForGame(seed);
        while (match.phase != GamePhase::GameEnded && round.moves.size() < 2000) {
            const bool hard = match.turn == rules::Seat::Opponent;
            const rules::Move move =
                rules::Choose(hard ? rules::BotLevel::Hard : rules::BotLevel::Medium,
                              rules::ViewOf(match, match.turn, hard), rng);
            rules::Apply(match, move, events);
            round.moves.push_back(move);
        }
        if (match.phase == GamePhase::GameEnded) rounds.push_back(std::move(round));
    }
    return rounds;
}

const std::vector<RecordedRound>& Rounds() {
    static const std::vector<RecordedRound> rounds = RecordRounds(64);
    return rounds;
}

// Plays `round` again; false when a move is refused or the round does not end.
bool Replay(const RecordedRound& round, rules::Match& match, rules::MatchEvents& events) {
    rules::MatchSetup setup;
    setup.seed = round.seed;
    match = rules::StartMatch(setup, events);
    for (const rules::Move& move : round.moves)
        if (!rules::Apply(match, move, events)) return false;
    return match.phase == GamePhase::GameEnded;
}

void BM_MatchRoundReplay(benchmark::State& state) {
    const std::vector<RecordedRound>& rounds = Rounds();
    rules::Match match;
    rules::MatchEvents events;
    size_t next = 0;
    for (auto _ : state) {
        if (!Replay(rounds[next], match, events)) state.SkipWithError("a replay was refused");
        benchmark::DoNotOptimize(match.roundEnd.outcome);
        next = (next + 1) % rounds.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchRoundReplay)->Unit(benchmark::kMicrosecond);

void BM_MatchApplyPerMove(benchmark::State& state) {
    const std::vector<RecordedRound>& rounds = Rounds();
    rules::Match match;
    rules::MatchEvents events;
    int64_t moves = 0;
    size_t next = 0;
    for (auto _ : state) {
        if (!Replay(rounds[next], match, events)) state.SkipWithError("a replay was refused");
        moves += static_cast<int64_t>(rounds[next].moves.size());
        benchmark::DoNotOptimize(match.roundEnd.outcome);
        next = (next + 1) % rounds.size();
    }
    state.SetItemsProcessed(moves);
}
BENCHMARK(BM_MatchApplyPerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
