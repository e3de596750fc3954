#pragma once

// gin-server run as a program, a child process of the test, for what only a real process shows:
// its output and exit status, signals, a kill -9.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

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
        return ReadUntil([&] { return output_.find(piece) != std::string::npos; }, seconds);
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
    // The port of its "listening on http://127.0.0.1:PORT" line; 0 when it has not said it
    // within ten seconds.
    int ListeningPort() {
        const std::string line = "listening on http://127.0.0.1:";
        const auto lineEnd = [&] {
            const size_t at = output_.find(line);
            return at == std::string::npos ? at : output_.find('\n', at);
        };
        if (!ReadUntil([&] { return lineEnd() != std::string::npos; }, 10)) return 0;
        return std::atoi(output_.c_str() + output_.find(line) + line.size());
    }

private:
    template <typename Done>
    bool ReadUntil(Done done, int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd pfd{out_, POLLIN, 0};
            if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[512];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return done();
            output_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};
