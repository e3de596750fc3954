/*
 * Starts programs with posix_spawnp, their input from /dev/null and both output streams in one
 * file, and follows them with waitpid. Spawn serves both the lasting child of Start and the short
 * one of Run. Between calls a pid_ above zero stands for a child not yet reaped; running and Stop
 * reap it and put pid_ back to -1, so a later call cannot signal a process number the system has
 * given to another.
 */
#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// The test's own environment with `extra` laid over it, as the child's "NAME=value" list.
std::vector<std::string> MergedEnvironment(const ChildProcess::Environment& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        const std::string name = line.substr(0, line.find('='));
        // An overridden name is left out here so that it appears once: with HOME=/a inherited and
        // HOME=/b in `extra`, the child gets just HOME=/b.
        if (!extra.contains(name)) merged.push_back(line);
    }
    for (const auto& [name, value] : extra) merged.push_back(name + "=" + value);
    return merged;
}

// The pointers lead into the strings of `texts`, which must stay alive and unchanged while they
// are used. The closing null marks the end of the list for the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t Spawn(std::vector<std::string> argv, const ChildProcess::Environment& extra,
            const std::string& output) {
    std::vector<std::string> environment = MergedEnvironment(extra);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so this copies the output file opened just
    // before. Sharing one open file also shares its offset, which keeps the two streams from
    // overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> env = Pointers(environment);
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

}  // namespace

bool ChildProcess::Start(const std::vector<std::string>& argv, const Environment& extra,
                         const std::filesystem::path& output) {
    pid_ = Spawn(argv, extra, output.string());
    status_.reset();
    return pid_ > 0;
}

bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    // A child ended by a signal has no exit code and is kept as -1, outside the range 0 to 255 of
    // real ones.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return false;
}

std::optional<int> ChildProcess::Stop(std::chrono::milliseconds grace) {
    // Covers a child that ended by itself, one never started and a second Stop, such as the
    // destructor's after an explicit call.
    if (!running()) return status_;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!running()) return status_;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so this wait needs no deadline; it reaps the child, which would
    // otherwise stay a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return std::nullopt;
}

std::optional<std::string> ChildProcess::Run(const std::vector<std::string>& argv,
                                             const Environment& extra) {
    char pattern[] = "/tmp/gin-e2e-run-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return std::nullopt;
    // mkstemp is used to reserve a unique name; the child opens the file again by its path.
    close(fd);
    const pid_t pid = Spawn(argv, extra, pattern);
    int status = 0;
    const bool ok =
        pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(pattern);
    std::stringstream text;
    text << in.rdbuf();
    // Removed before the result is looked at, so a failed run leaves no file behind either.
    std::filesystem::remove(pattern);
    if (!ok) return std::nullopt;
    return text.str();
}

std::optional<std::filesystem::path> ChildProcess::Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}
