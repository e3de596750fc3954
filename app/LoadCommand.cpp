// gin-tool load: simulated players spread over one or more gin-server instances on this
// machine, each with an account of its own, running the game's flows through the HTTP API for
// a bounded time. Prints a progress line each second, then the rate and the times of each
// endpoint, the documented refusals apart from the failures, and finally checks the store
// against what every player was told. One JSON object per line on standard output.

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DeploymentSettings.h"
#include "app/LoadHttp.h"
#include "app/LoadPlayer.h"
#include "app/LoadSettings.h"
#include "app/LoadStoreCheck.h"
#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "services/Json.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFailedStatus = 1;
// Play gives each player a thread of its own, so this also bounds the threads of a run.
constexpr int kMaxClients = 1000;
constexpr double kMaxSeconds = 3600;
// Accounts are made a few at a time: each password costs the server 64 MiB of Argon2id.
constexpr int kJoiningAtOnce = 8;
// Later problems are still counted in problem_count, only their texts are left out.
constexpr size_t kProblemsShown = 20;

const char* const kUsage =
    "load needs --backend URL[,URL...] [--clients N] [--seconds S] [--mix FLOW=W,...] "
    "[--outbox DIR] [--check-store sqlite:PATH|postgres:CONNINFO]";

// What the command line sets. The part in `settings` is completed by LoadRun and then given to
// every player.
struct LoadOptions {
    LoadSettings settings;
    // Where the store is, for a check straight in its tables as well; empty: through the API
    // only.
    std::string storeAddress;
    int clients = 10;
    double seconds = 10;
};

void Print(const Json& event) {
    std::fputs((WriteJson(event) + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Only this machine is loaded: http://127.x.x.x:PORT, http://localhost:PORT or
// http://[::1]:PORT, without a path.
bool IsLoopbackAddress(const std::string& url) {
    static const std::regex loopback(
        R"(http://(127\.\d{1,3}\.\d{1,3}\.\d{1,3}|localhost|\[::1\]):\d{1,5})");
    return std::regex_match(url, loopback);
}

std::optional<std::string> ReadBackends(const std::string& value, LoadSettings& settings) {
    std::istringstream items(value);
    std::string url;
    while (std::getline(items, url, ',')) {
        while (!url.empty() && url.back() == '/') url.pop_back();
        if (!IsLoopbackAddress(url))
            return "load: --backend takes loopback addresses such as http://127.0.0.1:8080, "
                   "got " +
                   Quoted(url);
        settings.backends.push_back(url);
    }
    if (settings.backends.empty()) return "load: --backend needs at least one address";
    return std::nullopt;
}

std::optional<std::string> ReadOption(const std::string& name, const std::string& value,
                                      LoadOptions& options) {
    if (name == "--backend") return ReadBackends(value, options.settings);
    if (name == "--clients") {
        const auto clients = ParseInt32(value);
        if (!clients || *clients < 1 || *clients > kMaxClients)
            return "load: --clients must be from 1 to 1000, got " + Quoted(value);
        options.clients = *clients;
    } else if (name == "--seconds") {
        const auto seconds = ParseFiniteNumber(value);
        if (!seconds || *seconds <= 0 || *seconds > kMaxSeconds)
            return "load: --seconds must be above 0 and at most 3600, got " + Quoted(value);
        options.seconds = *seconds;
    } else if (name == "--mix") {
        std::string error;
        auto mix = LoadMix::Parse(value, error);
        if (!mix) return "load: " + error;
        options.settings.mix = *mix;
    } else if (name == "--outbox") {
        // gin-server makes its outbox with its first mail.
        std::error_code ec;
        // A path that does not exist yet is accepted; only an empty value or something there that
        // is not a folder is refused.
        if (value.empty() || (std::filesystem::exists(value, ec) &&
                              !std::filesystem::is_directory(value, ec)))
            return "load: --outbox must be a folder, got " + Quoted(value);
        options.settings.outbox = value;
    } else if (name == "--check-store") {
        if (auto problem = LoadStoreCheck::AddressProblem(value))
            return "load: " + *problem + ", got " + Quoted(value);
        options.storeAddress = value;
    } else {
        return "load: unknown option " + Quoted(name);
    }
    return std::nullopt;
}

// Each option as "--name value" or "--name=value"; an error message when they cannot be used.
std::optional<std::string> ParseOptions(const ToolArgs& args, LoadOptions& options) {
    const auto read = [&options](const std::string& name, const std::string& value) {
        return ReadOption(name, value, options);
    };
    if (auto error = ReadNamedOptions(args, "load", read)) return error;
    if (options.settings.backends.empty()) return std::string(kUsage);
    return std::nullopt;
}

std::string Environment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as not set.
    return value && *value ? value : fallback;
}

// Whether the instances keep a coin ledger: its endpoint is routed (it answers a request
// without a session with a refusal, not with 404). None when an instance does not answer.
std::optional<bool> ProbeLedger(const LoadSettings& settings, std::string& problem) {
    // Three outcomes: true or false when all instances agree, none with `problem` set otherwise.
    // The list must not be empty, which ParseOptions has made sure of.
    std::optional<bool> ledger;
    LoadHttp http;
    for (const std::string& backend : settings.backends) {
        const LoadHttp::Reply reply = http.Get(backend + "/v1/ledger");
        if (!reply.delivered) {
            problem = backend + " does not answer: " + reply.transportError;
            return std::nullopt;
        }
        const bool routed = reply.status != 404;
        // The flows are chosen once for all players, so instances that differ cannot be loaded
        // together.
        if (ledger && *ledger != routed) {
            problem = "some instances keep a ledger and others do not";
            return std::nullopt;
        }
        ledger = routed;
    }
    return ledger;
}

// Runs `work(i)` for every player, `atOnce` at a time.
template <typename Work>
void ForEachPlayer(size_t players, size_t atOnce, const Work& work) {
    // The threads share one counter, and each takes the next index when it is done with the last,
    // so a slow player holds up only its own thread. With 10 players and atOnce 8, eight threads
    // start and the last two indexes go to whichever are free first. `work` runs on several
    // threads at once and must touch only what belongs to its index.
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < std::min(players, atOnce); ++t)
        threads.emplace_back([&] {
            // The atomic increment hands each index out once; a thread stops when the one it gets
            // is past the end.
            for (size_t i = next++; i < players; i = next++) work(i);
        });
    // The threads refer to locals of this function, so it must not return before they end.
    for (std::thread& thread : threads) thread.join();
}

std::string RunId() {
    std::random_device device;
    // Eight hexadecimal digits and the closing zero: 255 becomes "000000ff".
    char id[9];
    std::snprintf(id, sizeof id, "%08x", device());
    return id;
}

// One run in a fixed order: probe the instances, join the players, play until the time is up,
// check. Each phase waits for its threads before the next begins, so what a phase collects is
// complete when it is read.
class LoadRun {
public:
    explicit LoadRun(const LoadOptions& options) : options_(options) {}

    int Run() {
        std::string problem;
        const std::optional<bool> ledger = ProbeLedger(options_.settings, problem);
        // Tests whether there was an answer at all; `*ledger` below is the answer itself.
        if (!ledger) return Fail("start", problem);
        options_.settings.ledger = *ledger;
        if (!*ledger && !options_.settings.mix.WithoutLedger())
            return Fail("start", "the mix has only ledger flows and the server keeps no ledger");
        // The last of the shared settings. Ledger, mix and run id are all settled before Join
        // makes the players from them.
        options_.settings.runId = RunId();
        if (!Join()) return kFailedStatus;
        Play();
        return Check();
    }

private:
    int Fail(const std::string& stage, const std::string& message) {
        Print({{"event", "error"}, {"stage", stage}, {"message", message}});
        return kFailedStatus;
    }

    bool Join() {
        std::random_device device;
        for (int i = 0; i < options_.clients; ++i)
            players_.push_back(std::make_unique<LoadPlayer>(options_.settings, i, device()));
        // One slot for each player, so the joining threads never write to the same string.
        std::vector<std::string> problems(players_.size());
        const Clock::time_point start = Clock::now();
        ForEachPlayer(players_.size(), kJoiningAtOnce,
                      [&](size_t i) { players_[i]->Join(problems[i]); });
        // One failed sign-up ends the run. The first problem in the order of the players is
        // reported, not the first in time.
        for (const std::string& problem : problems)
            if (!problem.empty()) {
                Fail("join", problem);
                return false;
            }
        // The list is filled completely before any player gets a pointer to it, and it is not
        // changed afterwards, so the playing threads can read it without a lock.
        for (const auto& player : players_) peers_.push_back(player->UserId());
        for (const auto& player : players_) player->SetPeers(&peers_);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        LoadStats joining;
        for (const auto& player : players_) joining.Merge(player->JoinStats());
        Json joined = {{"event", "joined"},
                       {"players", players_.size()},
                       {"instances", options_.settings.backends.size()},
                       {"ledger", options_.settings.ledger},
                       {"seconds", seconds}};
        // The sign-ups' own figures; the summary counts only the requests made while playing.
        joined["requests"] = joining.Summary(seconds);
        Print(joined);
        return true;
    }

    void Play() {
        const Clock::time_point start = Clock::now();
        const Clock::time_point until =
            start + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(options_.seconds));
        std::vector<std::thread> threads;
        // The reference to the player stays good because players_ is not changed while the threads
        // run.
        for (const auto& player : players_)
            threads.emplace_back([&player, until] { player->Play(until); });
        // Runs on this thread and returns when the time is up; the players are joined only then.
        ShowProgress(start, until);
        for (std::thread& thread : threads) thread.join();
        // Measured after the last player has stopped, so the rates also cover requests that ended
        // after the deadline.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        LoadStats total;
        for (const auto& player : players_) total.Merge(player->Stats());
        Json summary = {{"event", "summary"},
                        {"clients", players_.size()},
                        {"instances", options_.settings.backends.size()},
                        {"seconds", seconds}};
        const Json figures = total.Summary(seconds);
        // The figures are put beside the fields above, not nested under a key as in the joined
        // event; a figure of the same name would replace a field.
        for (const auto& [name, value] : figures.items()) summary[name] = value;
        Print(summary);
    }

    void ShowProgress(Clock::time_point start, Clock::time_point until) const {
        std::uint64_t before = 0;
        for (int second = 1;; ++second) {
            // Counted from the start and not from the last line, so small delays do not add up.
            const Clock::time_point tick = start + std::chrono::seconds(second);
            std::this_thread::sleep_until(std::min(tick, until));
            // A part of a second gets no line: with 2.5 seconds, lines come at 1 and 2, and the
            // sleep that ends at 2.5 returns here. With 10 seconds the tenth line is still
            // printed, as its tick equals the deadline.
            if (tick > until) return;
            std::uint64_t requests = 0, refusals = 0, failures = 0;
            for (const auto& player : players_) {
                // Read while the players' threads are still counting, so Stats must allow reading
                // during play; the three sums are a snapshot and may not fit together to the last
                // request.
                requests += player->Stats().Requests();
                refusals += player->Stats().Refusals();
                failures += player->Stats().Failures();
            }
            Print({{"event", "progress"},
                   {"second", second},
                   {"requests", requests},
                   {"requests_per_second", requests - before},
                   {"refusals", refusals},
                   {"failures", failures}});
            // The totals grow over the run and the rate is their difference: 120 after the first
            // second and 300 after the next give 180.
            before = requests;
        }
    }

    int Check() {
        std::vector<std::vector<std::string>> found(players_.size());
        // Play has joined its threads by now, so each player is used by one thread at a time here
        // too.
        ForEachPlayer(players_.size(), 16, [&](size_t i) { found[i] = players_[i]->Check(); });
        Json problems = Json::array();
        size_t count = 0;
        int paid = 0, entries = 0;
        for (size_t i = 0; i < players_.size(); ++i) {
            // The count goes up for each problem, shown or not, so 25 problems give a count of 25
            // and 20 texts.
            for (const std::string& problem : found[i])
                if (count++ < kProblemsShown) problems.push_back(problem);
            paid += players_[i]->PaidOrders();
            entries += players_[i]->AppliedEntries();
        }
        if (!options_.storeAddress.empty()) {
            // After the check through the API has settled every lost reply.
            std::vector<LoadAcknowledged> acknowledged;
            for (const auto& player : players_) acknowledged.push_back(player->Acknowledged());
            for (const std::string& problem :
                 LoadStoreCheck::Run(options_.storeAddress, acknowledged))
                if (count++ < kProblemsShown) problems.push_back(problem);
        }
        Print({{"event", "check"},
               {"ok", count == 0},
               {"players", players_.size()},
               {"paid_orders", paid},
               {"ledger_entries", entries},
               {"store_checked", !options_.storeAddress.empty()},
               {"problem_count", count},
               {"problems", problems}});
        // The exit status depends on this check alone: refusals and failures during play are in
        // the summary and do not fail the run by themselves.
        return count == 0 ? 0 : kFailedStatus;
    }

    // A copy of its own, because Run completes the settings.
    LoadOptions options_;
    std::vector<std::unique_ptr<LoadPlayer>> players_;
    std::vector<std::string> peers_;
};

}  // namespace

int RunLoadCommand(const ToolArgs& args) {
    LoadOptions options;
    // The app's id and key come from the environment or the deployment settings; no option sets
    // them, so they do not show up in the command line.
    options.settings.appId = Environment("GIN_APP_ID", deployment::kAppId);
    options.settings.appKey = Environment("GIN_APP_KEY", deployment::kAppKey);
    if (auto error = ParseOptions(args, options)) return BadArguments(*error);
    return LoadRun(options).Run();
}
