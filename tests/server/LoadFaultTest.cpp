// Faults under load: gin-server programs run by the test, simulated players of gin-tool load
// on them, and the load's own check of the store against what every player was told once the
// fault is over. Each run is a few seconds.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/Json.h"
#include "tests/server/PostgresInstance.h"
#include "tests/services/TempFolder.h"
#include "tests/support/ToolRun.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// gin-server as a program, its output in a file (a pipe nobody reads would stop it once full),
// started through the shell so that a test can limit it (ulimit) first.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& folder, const std::string& name,
                  const std::string& arguments, const std::string& limits = "")
        : log_(folder / (name + ".log")) {
        const std::string command = limits + "exec " + std::string(GIN_SERVER_PATH) +
                                    " --sign-ups-per-address 1000000"
                                    // gin-tool load's rounds name no game the server opened.
                                    " --accept-unverified-rounds " +
                                    arguments + " > " +
                                    log_.string() + " 2>&1";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0)
            pid_ = -1;
    }
    ~ServerProcess() { Kill(); }

    // The address it serves on; empty when it has not said so within ten seconds.
    std::string Url() {
        static const std::regex listening(R"(listening on (http://127\.0\.0\.1:\d+))");
        for (auto deadline = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
            std::smatch match;
            const std::string output = Output();
            if (std::regex_search(output, match, listening)) return match[1];
        }
        return "";
    }
    std::string Output() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

struct LoadResult {
    int status = -1;
    Json summary;
    Json check;
    std::string output;
};

// gin-tool load on another thread while the test works the fault, its output in a file so
// that the test can see when the players have joined.
class Load {
public:
    // `store`: the store's address for the check straight in its tables ("sqlite:PATH",
    // "postgres:CONNINFO").
    Load(const std::filesystem::path& folder, const std::string& backends, int clients,
         double seconds, const std::string& store, const std::string& mix = "")
        : output_(folder / "load.out") {
        const std::string arguments = "load --backend " + backends + " --clients " +
                                      std::to_string(clients) + " --seconds " +
                                      std::to_string(seconds) + " --check-store \"" + store +
                                      "\"" + (mix.empty() ? "" : " --mix " + mix);
        run_ = std::async(std::launch::async, [arguments, this] {
            return RunTool(arguments, "> " + output_.string() + " 2>&1");
        });
    }

    // Waits until every player has joined (accounts made, signed in), then `play` longer, so a
    // fault falls into the play whatever the sign-ups took. False when they never joined.
    bool PlayFor(std::chrono::milliseconds play) {
        for (auto deadline = std::chrono::steady_clock::now() + 60s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
            if (Output().find("\"event\":\"joined\"") != std::string::npos) {
                std::this_thread::sleep_for(play);
                return true;
            }
            if (run_.wait_for(0s) == std::future_status::ready) return false;
        }
        return false;
    }

    LoadResult Finish() {
        LoadResult result{run_.get().status, nullptr, nullptr, Output()};
        std::istringstream lines(result.output);
        std::string line;
        while (std::getline(lines, line)) {
            JsonParse parsed = ParseJson(line, 1 << 22);
            if (!parsed.ok()) continue;
            if (parsed.value->value("event", "") == "summary") result.summary = *parsed.value;
            if (parsed.value->value("event", "") == "check") result.check = *parsed.value;
        }
        return result;
    }

private:
    std::string Output() const {
        std::ifstream in(output_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path output_;
    std::future<ToolRun> run_;
};

// The end of the load's output, for a failure message.
std::string Tail(const LoadResult& result) {
    const size_t keep = 3000;
    return result.output.size() > keep ? result.output.substr(result.output.size() - keep)
                                       : result.output;
}

// Every failure the players saw while the store was away is one of the documented server
// errors (5xx with a JSON body) or a connection the fault cut; nothing else.
void ExpectOnlyFailuresOfTheFault(const LoadResult& result) {
    ASSERT_TRUE(result.summary.is_object()) << Tail(result);
    for (const auto& [kind, count] : result.summary["failures"].items())
        EXPECT_TRUE(kind.find("HTTP 5") != std::string::npos ||
                    kind.find("no reply") != std::string::npos)
            << kind << ": " << count;
}

void ExpectTheStoreAsThePlayersWereTold(const LoadResult& result) {
    EXPECT_EQ(result.status, 0) << Tail(result);
    ASSERT_TRUE(result.check.is_object()) << Tail(result);
    EXPECT_EQ(result.check["ok"], true) << result.check.dump();
    EXPECT_EQ(result.check["store_checked"], true) << result.check.dump();
    EXPECT_GT(result.check.value("paid_orders", 0), 0) << result.check.dump();
    EXPECT_GT(result.check.value("ledger_entries", 0), 0) << result.check.dump();
}

std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

PostgresInstance& FaultPostgres() {
    static PostgresInstance instance;
    return instance;
}

}  // namespace

TEST(LoadFaultTest, AnInstanceKilledUnderLoadLosesNothingAcknowledgedAndTheOtherCarriesOn) {
    PostgresInstance& postgres = FaultPostgres();
    if (!postgres.SkipReason().empty()) GTEST_SKIP() << postgres.SkipReason();
    TempFolder folder;
    const std::string store = "--postgres \"" + postgres.Conninfo() + "\" --outbox " +
                              (folder / "outbox").string() + " --listen 127.0.0.1:0";
    ServerProcess first(folder.path(), "first", store);
    ServerProcess second(folder.path(), "second", store);
    const std::string firstUrl = first.Url();
    const std::string secondUrl = second.Url();
    ASSERT_FALSE(firstUrl.empty()) << first.Output();
    ASSERT_FALSE(secondUrl.empty()) << second.Output();

    Load load(folder.path(), firstUrl + "," + secondUrl, 8, 3,
              "postgres:" + postgres.Conninfo());
    ASSERT_TRUE(load.PlayFor(1000ms));
    first.Kill();
    const LoadResult result = load.Finish();
    ExpectOnlyFailuresOfTheFault(result);
    ExpectTheStoreAsThePlayersWereTold(result);
    // The instance left served the rest: it answered after the kill.
    EXPECT_NE(second.Output().find("POST /v1/ledger/entries 200"), std::string::npos);
}

TEST(LoadFaultTest, PostgresStoppedUnderLoadIsAServerErrorWhileDownAndLosesNothingAcknowledged) {
    PostgresInstance& postgres = FaultPostgres();
    if (!postgres.SkipReason().empty()) GTEST_SKIP() << postgres.SkipReason();
    TempFolder folder;
    ServerProcess server(folder.path(), "server",
                         "--postgres \"" + postgres.Conninfo() + "\" --outbox " +
                             (folder / "outbox").string() + " --listen 127.0.0.1:0");
    const std::string url = server.Url();
    ASSERT_FALSE(url.empty()) << server.Output();

    Load load(folder.path(), url, 6, 4, "postgres:" + postgres.Conninfo());
    ASSERT_TRUE(load.PlayFor(1000ms));
    ASSERT_TRUE(postgres.Stop());
    std::this_thread::sleep_for(1000ms);
    ASSERT_TRUE(postgres.Start());
    const LoadResult result = load.Finish();
    ExpectOnlyFailuresOfTheFault(result);
    ExpectTheStoreAsThePlayersWereTold(result);
    bool serverErrors = false;
    for (const auto& [kind, count] : result.summary["failures"].items())
        serverErrors = serverErrors || kind.find("HTTP 5") != std::string::npos;
    EXPECT_TRUE(serverErrors) << result.summary["failures"].dump();
}

TEST(LoadFaultTest, GinServerKilledUnderSqliteLoadAndStartedAgainLosesNothingAcknowledged) {
    TempFolder folder;
    const std::string db = (folder / "gin.sqlite").string();
    auto server = std::make_unique<ServerProcess>(folder.path(), "first",
                                                  "--db " + db + " --listen 127.0.0.1:0");
    const std::string url = server->Url();
    ASSERT_FALSE(url.empty()) << server->Output();

    Load load(folder.path(), url, 8, 3, "sqlite:" + db);
    ASSERT_TRUE(load.PlayFor(1000ms));
    server->Kill();
    server = std::make_unique<ServerProcess>(folder.path(), "second",
                                             "--db " + db + " --listen " + url.substr(7));
    ASSERT_EQ(server->Url(), url) << server->Output();
    const LoadResult result = load.Finish();
    ExpectOnlyFailuresOfTheFault(result);
    ExpectTheStoreAsThePlayersWereTold(result);
    server->Kill();
    EXPECT_EQ(IntegrityOf(db), "ok");
}

TEST(LoadFaultTest, AFullDiskFailsEachWriteClearlyAndTheStoreStaysWhole) {
    TempFolder folder;
    const std::string db = (folder / "gin.sqlite").string();
    // No room beyond about two megabytes for this process's files (a full disk, without the
    // privileges a small file system would need): writes past it fail with EFBIG, and the
    // signal that would kill the process is ignored.
    auto server = std::make_unique<ServerProcess>(
        folder.path(), "full", "--db " + db + " --listen 127.0.0.1:0", "trap '' XFSZ; ulimit -f 4096; ");
    const std::string url = server->Url();
    ASSERT_FALSE(url.empty()) << server->Output();

    Load load(folder.path(), url, 8, 4, "sqlite:" + db,
              "record=4,read=2,order=1,poll=1,entry=4,withdraw=1");
    ASSERT_TRUE(load.PlayFor(2000ms));
    const std::string whileFull = server->Output();
    // Room again: the same file, the same address.
    server->Kill();
    server = std::make_unique<ServerProcess>(folder.path(), "room",
                                             "--db " + db + " --listen " + url.substr(7));
    ASSERT_EQ(server->Url(), url) << server->Output();
    const LoadResult result = load.Finish();
    ExpectOnlyFailuresOfTheFault(result);
    ExpectTheStoreAsThePlayersWereTold(result);
    bool serverErrors = false;
    for (const auto& [kind, count] : result.summary["failures"].items())
        serverErrors = serverErrors || kind.find("HTTP 500") != std::string::npos;
    EXPECT_TRUE(serverErrors) << "the disk never filled: " << result.summary["failures"].dump();
    EXPECT_NE(whileFull.find("request failed"), std::string::npos);
    server->Kill();
    EXPECT_EQ(IntegrityOf(db), "ok");
}
