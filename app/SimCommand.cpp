// gin-tool sim: whole games played headless on the match alone, or with --table through the
// real match controller and round end screen, one JSON line per game and a summary line.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "app/sim/GameRecord.h"
#include "app/sim/MatchGame.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"

namespace {

constexpr int kMaxGames = 10000000;
// A balance a game can start from (a debt included) with room for what it wins or loses.
constexpr int32_t kMaxCoins = 1000000000;
// Below a millisecond a frame, a game's hour of game time would take hours of wall time.
constexpr double kMinDt = 0.001;
constexpr double kMaxDt = 1;
// Exit status of a run whose game broke off; unusable arguments return through BadArguments
// instead.
constexpr int kFailedStatus = 1;
// A target far beyond any game's, yet one whose rounds end in reasonable time.
constexpr int32_t kMaxMatchPoints = 10000;

// Reads one option's value into `options`; an error message when it cannot be used.
using OptionReader = std::optional<std::string> (*)(const std::string& value, SimOptions& options);

// Looks the value up exactly, case included, so "Easy" is refused where "easy" is known. On
// failure `out` keeps its earlier value. `allowed` is hand-written text for the message and has to
// be kept in step with the map's keys.
template <typename Choice>
std::optional<std::string> ReadChoice(const std::string& name, const std::string& value,
                                      const std::map<std::string, Choice>& choices,
                                      const char* allowed, Choice& out) {
    const auto found = choices.find(value);
    if (found == choices.end())
        return "sim: " + name + " must be " + allowed + ", got " + Quoted(value);
    out = found->second;
    return std::nullopt;
}

// Maps each option that takes a value to its reader; ParseOptions finds options only here and in
// Flags, so a new one needs an entry in one of them. The readers capture nothing, which is what
// lets them convert to plain function pointers. The map is built at the first call and then
// reused.
const std::map<std::string, OptionReader>& OptionReaders() {
    static const std::map<std::string, OptionReader> readers = {
        {"--games",
         [](const std::string& value, SimOptions& options) -> std::optional<std::string> {
             const auto games = ParseInt32(value);
             if (!games || *games < 1 || *games > kMaxGames)
                 return "sim: --games must be a whole number from 1 to " +
                        std::to_string(kMaxGames) + ", got " + Quoted(value);
             options.games = *games;
             return std::nullopt;
         }},
        {"--match",
         [](const std::string& value, SimOptions& options) -> std::optional<std::string> {
             const auto points = ParseInt32(value);
             // The lower bound of 1 matters: RunSimCommand takes a matchTo above 0 as the sign to
             // play whole games, so an accepted 0 would quietly play single rounds.
             if (!points || *points < 1 || *points > kMaxMatchPoints)
                 return "sim: --match must be the points to win, a whole number from 1 to " +
                        std::to_string(kMaxMatchPoints) + ", got " + Quoted(value);
             options.matchTo = *points;
             return std::nullopt;
         }},
        {"--seed",
         [](const std::string& value, SimOptions& options) -> std::optional<std::string> {
             const auto seed = ParseInt32(value);
             if (!seed) return "sim: --seed must be a 32-bit integer, got " + Quoted(value);
             options.seed = *seed;
             return std::nullopt;
         }},
        {"--coins",
         [](const std::string& value, SimOptions& options) -> std::optional<std::string> {
             const auto coins = ParseInt32(value);
             // Both ends stay well inside 32 bits: from 1000000000 there is room for a further
             // 1147483647 before an int32_t overflows.
             if (!coins || *coins < -kMaxCoins || *coins > kMaxCoins)
                 return "sim: --coins must be a whole number of coins from " +
                        std::to_string(-kMaxCoins) + " to " + std::to_string(kMaxCoins) +
                        ", got " + Quoted(value);
             options.coins = *coins;
             return std::nullopt;
         }},
        {"--opponent",
         [](const std::string& value, SimOptions& options) {
             static const std::map<std::string, SimOptions::Opponent> opponents = {
                 {"easy", SimOptions::Opponent::Easy},
                 {"medium", SimOptions::Opponent::Medium},
                 {"hard", SimOptions::Opponent::Hard}};
             return ReadChoice("--opponent", value, opponents, "easy, medium or hard",
                               options.opponent);
         }},
        {"--human",
         [](const std::string& value, SimOptions& options) {
             static const std::map<std::string, SimOptions::Human> humans = {
                 {"timeout", SimOptions::Human::Timeout},
                 {"smart-touch", SimOptions::Human::SmartTouch},
                 {"random-touch", SimOptions::Human::RandomTouch}};
             return ReadChoice("--human", value, humans, "timeout, smart-touch or random-touch",
                               options.human);
         }},
        {"--player-starts",
         [](const std::string& value, SimOptions& options) {
             static const std::map<std::string, bool> answers = {{"true", true},
                                                                 {"false", false}};
             return ReadChoice("--player-starts", value, answers, "true or false",
                               options.playerStarts);
         }},
        {"--dt",
         [](const std::string& value, SimOptions& options) -> std::optional<std::string> {
             const auto dt = ParseFiniteNumber(value);
             // The range is checked on the double, before it is narrowed to float. The limits in
             // the message are written out by hand, so a change to kMinDt or kMaxDt has to be
             // repeated there.
             if (!dt || *dt < kMinDt || *dt > kMaxDt)
                 return "sim: --dt must be a frame time in seconds from 0.001 to 1, got " +
                        Quoted(value);
             options.dt = static_cast<float>(*dt);
             return std::nullopt;
         }},
    };
    return readers;
}

// The options that take no value.
using FlagSetter = void (*)(SimOptions& options);

// Options that are complete by their name alone. --repro and --free-draws write the same field, so
// the one handled last decides it.
const std::map<std::string, FlagSetter>& Flags() {
    static const std::map<std::string, FlagSetter> flags = {
        {"--check", [](SimOptions& options) { options.check = true; }},
        {"--repro", [](SimOptions& options) { options.seededDraws = true; }},
        {"--free-draws", [](SimOptions& options) { options.seededDraws = false; }},
        {"--fresh-tables", [](SimOptions& options) { options.reuseTable = false; }},
        {"--table", [](SimOptions& options) { options.table = true; }},
    };
    return flags;
}

// Fills `options` from the arguments, each option as "--name value" or "--name=value"; an
// error message when they cannot be used.
std::optional<std::string> ParseOptions(const ToolArgs& args, SimOptions& options) {
    RepeatedOptions given("sim");
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name.rfind("--", 0) != 0) return "sim: unexpected argument " + Quoted(name);
        std::optional<std::string> value;
        // Splits at the first equals sign: "--seed=5" becomes "--seed" and "5", and further equals
        // signs stay in the value. The value is copied before the name is cut short. "--games="
        // yields an empty value, which still counts as given, so the next argument is not
        // consumed.
        if (const size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // Flags are looked up first and never consume the next argument, so a value can only have
        // come from an equals sign, as in "--check=1", and is refused.
        if (const auto flag = Flags().find(name); flag != Flags().end()) {
            if (value) return "sim: " + name + " takes no value, got " + Quoted(args[i]);
            if (auto error = given.Check(name)) return error;
            flag->second(options);
            continue;
        }
        const auto reader = OptionReaders().find(name);
        if (reader == OptionReaders().end()) return "sim: unknown option " + Quoted(name);
        if (!value) {
            if (i + 1 >= args.size()) return "sim: " + name + " needs a value";
            // Takes the next argument whatever it looks like. That makes "--coins -500" work, and
            // it also means that "--seed --check" hands "--check" to the seed reader as its value.
            value = args[++i];
        }
        // The value is read before the repetition check, so a bad value in a repeated option is
        // reported as a bad value. `options` may be partly filled when an error returns; the
        // caller then drops it.
        if (auto error = reader->second(*value, options)) return error;
        if (auto error = given.Check(name)) return error;
    }
    return std::nullopt;
}

// Index 0 is the human and index 1 the bot, so {120, 85} gives {"human":120,"bot":85}. Arrays
// passed in must keep that order.
std::string BySeat(const std::array<int32_t, 2>& values) {
    return "{\"human\":" + std::to_string(values[0]) + ",\"bot\":" + std::to_string(values[1]) +
           "}";
}

// The line that closes a Classic game: its account and the coins it moved.
std::string SettlementJson(int index, int32_t seed, const MatchGame::WholeGame& game) {
    const rules::GameResult& result = game.result;
    // Needs at least one round, since back() on an empty vector is undefined. The balances printed
    // below come from this last round and become null when its record has none, while coin_change
    // is taken from the game result.
    const GameRecord& last = game.rounds.back();
    return "{\"game\":" + std::to_string(index) + ",\"seed\":" + std::to_string(seed) +
           ",\"settlement\":{\"winner\":" +
           (result.winner == rules::Seat::Human ? "\"human\"" : "\"bot\"") +
           ",\"rounds\":" + std::to_string(game.rounds.size()) +
           ",\"rounds_won\":" + BySeat(result.roundsWon) + ",\"points\":" +
           BySeat(result.points) + ",\"game_bonus\":" + std::to_string(result.gameBonus) +
           ",\"box_bonus\":" + BySeat(result.boxBonus) +
           ",\"shutout_bonus\":" + std::to_string(result.shutoutBonus) +
           ",\"totals\":" + BySeat(result.totals) +
           ",\"coin_change\":" + std::to_string(result.coinChange) +
           ",\"coins_before\":" + (last.coinsBefore ? std::to_string(*last.coinsBefore) : "null") +
           ",\"coins_after\":" + (last.coinsAfter ? std::to_string(*last.coinsAfter) : "null") +
           "}}";
}

// Formats with three decimals, rounded: 12.34567 becomes 12.346. snprintf cuts off anything that
// would exceed the buffer.
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// Running totals over the printed records. Add handles one record at a time; RunSimCommand itself
// raises the two match counters, because a single round cannot tell that a whole game has ended.
struct Summary {
    int games = 0;
    // By the round end screen's winner (after an undercut the defender).
    int humanWins = 0;
    int botWins = 0;
    int undercuts = 0;
    // All three types start at 0 so that ToJson can read them with at(), which throws for a
    // missing key, even when no round ended that way.
    std::map<WinType, int> winTypes{{WinType::Knock, 0}, {WinType::Gin, 0}, {WinType::BigGin, 0}};
    long long turns = 0;
    // What the human's wallet gained over all games (each game starts from the same balance).
    long long coinChange = 0;
    // Whole Classic games (--match), by the winner of their last round.
    int matches = 0;
    int humanMatchWins = 0;

    // Called once per round record, so under --match `games` counts rounds: a game of three rounds
    // adds 3 here and 1 to `matches`.
    void Add(const GameRecord& record) {
        ++games;
        (record.humanWon ? humanWins : botWins) += 1;
        undercuts += record.undercut ? 1 : 0;
        ++winTypes[record.winType];
        turns += record.turns;
        // A record that lacks either balance adds nothing. The subtraction is done in long long
        // because two valid balances can lie further apart than an int32_t can hold: from
        // -1000000000 to 1500000000 is 2500000000.
        if (record.coinsBefore && record.coinsAfter)
            coinChange += static_cast<long long>(*record.coinsAfter) - *record.coinsBefore;
    }

    std::string ToJson(double wallSeconds) const {
        // Both quotients fall back to 0 when there is nothing to divide by. As an example, 50
        // turns over 4 records give a mean of 12.500. Under --match the mean and the speed are per
        // round, as `games` is.
        const double meanTurns = games > 0 ? static_cast<double>(turns) / games : 0;
        const double perSecond = wallSeconds > 0 ? games / wallSeconds : 0;
        // The match fields appear only after at least one whole game has been settled, so plain
        // runs print a summary without them.
        const std::string matchCounts =
            matches > 0 ? ",\"matches\":" + std::to_string(matches) +
                              ",\"human_match_wins\":" + std::to_string(humanMatchWins)
                        : std::string();
        return "{\"summary\":{\"games\":" + std::to_string(games) + matchCounts +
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

// A game that broke off: its error as the last line and on standard error.
int Failed(const std::string& error) {
    // The format has no quotes around %s because JsonString supplies them along with the escaping.
    std::printf("{\"error\":%s}\n", JsonString(error).c_str());
    // Flushed before the error stream is written, so that the game lines come first when both
    // streams go to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "gin-tool: sim: %s\n", error.c_str());
    return kFailedStatus;
}

}  // namespace

int RunSimCommand(const ToolArgs& args) {
    SimOptions options;
    if (const auto error = ParseOptions(args, options)) return BadArguments(*error);
    // The two modes use different players, MatchGame and SimGame, and the loop below can follow
    // just one of them per run.
    if (options.matchTo > 0 && options.table)
        return BadArguments("sim: --match plays on the match alone; it cannot go with --table");
    // Declared before the table that receives it, and therefore destroyed after it.
    MeldProbe probe;
    SimGame table(options, probe);
    MatchGame match(options);
    Summary summary;
    // Started after both players are constructed, so their setup is not timed; playing and
    // printing the game lines are. A steady clock is not affected by changes to the system time.
    const auto wallStart = std::chrono::steady_clock::now();
    // The seed is added up in unsigned arithmetic because signed overflow is undefined: with
    // --seed 2147483647 the second game gets -2147483648.
    for (int i = 0; i < options.games; ++i) {
        // Seeds run on past the top of the range the way the game's own seed does.
        const auto seed =
            static_cast<int32_t>(static_cast<uint32_t>(options.seed) + static_cast<uint32_t>(i));
        if (options.matchTo > 0) {
            const MatchGame::WholeGame game = match.PlayToTarget(i, seed);
            // Rounds are printed and counted before the error is looked at, so those finished
            // before a game broke off still appear in the output.
            for (const GameRecord& round : game.rounds) {
                std::printf("%s\n", round.ToJson().c_str());
                summary.Add(round);
            }
            // Has to come before the settlement, which reads the last round and the final result.
            // A broken game ends the run here, with neither a settlement nor a summary line.
            if (!game.error.empty()) return Failed(game.error);
            std::printf("%s\n", SettlementJson(i, seed, game).c_str());
            ++summary.matches;
            summary.humanMatchWins += game.result.winner == rules::Seat::Human ? 1 : 0;
            continue;
        }
        const SimGame::Outcome outcome =
            options.table ? table.Play(i, seed) : match.Play(i, seed);
        // Here a missing record marks the failure, so a broken single game leaves just its error
        // line.
        if (!outcome.record) return Failed(outcome.error);
        std::printf("%s\n", outcome.record->ToJson().c_str());
        summary.Add(*outcome.record);
    }
    // Taken before the summary is formatted, so the reported time ends with the last game.
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    std::printf("%s\n", summary.ToJson(wall.count()).c_str());
    return 0;
}
