#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/server/RawConnection.h"
#include "tests/services/TempFolder.h"

extern char** environ;

namespace {

// gin-server run as a program, its standard output and error read through one pipe.
class ServerProgram {
public:
    explicit ServerProgram(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        args.insert(args.begin(), GIN_SERVER_PATH);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, GIN_SERVER_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~ServerProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    // Reads output until `piece` appears or `seconds` pass; true when it appeared.
    bool WaitFor(const std::string& piece, int seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (output_.find(piece) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd pfd{out_, POLLIN, 0};
            if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[512];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return output_.find(piece) != std::string::npos;
            output_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // The exit status after `signal` (none: waits for it to end by itself); -1 when it has not
    // ended within ten seconds.
    int Finish(int signal = 0) {
        if (signal != 0) kill(pid_, signal);
        int raw = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid_, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;  // killed by the destructor
            poll(nullptr, 0, 10);
        }
        pid_ = -1;
        WaitFor("\x01", 2);  // the rest of the output
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

TEST(GinServerProgramTest, PortZeroPrintsThePortTakenServesAndStopsOnSigterm) {
    TempFolder folder;
    ServerProgram program({"--listen", "127.0.0.1:0", "--db", (folder / "s.sqlite").string()});
    ASSERT_TRUE(program.WaitFor("listening on http://127.0.0.1:")) << program.Output();
    ASSERT_TRUE(program.WaitFor("\n"));
    const std::string& out = program.Output();
    const size_t at = out.find("127.0.0.1:") + 10;
    const int port = std::stoi(out.substr(at));
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    const auto reply = client.Get("/nothing");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_TRUE(program.WaitFor("GET \"/nothing\" 404 "));
    EXPECT_EQ(program.Finish(SIGTERM), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "s.sqlite"));
}

TEST(GinServerProgramTest, SigtermStopsItWithinSecondsWhileClientsTrickleAndIdle) {
    TempFolder folder;
    ServerProgram program({"--listen", "127.0.0.1:0", "--db", (folder / "s.sqlite").string(),
                           "--keep-alive", "60", "--request-timeout", "60"});
    ASSERT_TRUE(program.WaitFor("listening on http://127.0.0.1:")) << program.Output();
    ASSERT_TRUE(program.WaitFor("\n"));
    const int port = std::stoi(program.Output().substr(program.Output().find("127.0.0.1:") + 10));
    std::vector<std::unique_ptr<server_kit::RawConnection>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<server_kit::RawConnection>(port));
        clients.back()->Send(i % 2 ? "POST /v1/identity/sign-in HTTP/1.1\r\nContent-Length: 9\r\n\r\n{"
                                   : "GET /nothing HTTP/1.1\r\n\r\n");
    }
    clients.back()->ReceiveHead(2000);  // an idle keep-alive connection by now
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(program.Finish(SIGTERM), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST(GinServerProgramTest, BadArgumentsExitWithStatus2AndOneLine) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--listen", "nowhere"}, {"--bogus"}, {"--db"}}) {
        ServerProgram program(args);
        EXPECT_EQ(program.Finish(), 2) << args[0];
        EXPECT_EQ(program.Output().rfind("gin-server: ", 0), 0u) << program.Output();
        EXPECT_EQ(std::count(program.Output().begin(), program.Output().end(), '\n'), 1);
    }
}

TEST(GinServerProgramTest, AnAddressThatCannotBeTakenExitsWithStatus1) {
    TempFolder folder;
    httplib::Server holder;
    const int taken = holder.bind_to_any_port("127.0.0.1");
    ASSERT_GT(taken, 0);
    ServerProgram program(
        {"--listen", "127.0.0.1:" + std::to_string(taken), "--db", (folder / "s.sqlite").string()});
    EXPECT_EQ(program.Finish(), 1);
    EXPECT_NE(program.Output().find("cannot listen on 127.0.0.1:"), std::string::npos)
        << program.Output();
}

}  // namespace
