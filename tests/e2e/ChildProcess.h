#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A program started for the end-to-end test, with extra environment variables and its output
// (standard output and error together) in a file. Ended when the object goes.
class ChildProcess {
public:
    using Environment = std::map<std::string, std::string>;

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // False when the program could not be started. The program inherits the descriptors that
    // were opened without close-on-exec (the write end of a pipe it reports through).
    bool Start(const std::vector<std::string>& argv, const Environment& extra,
               const std::filesystem::path& output);
    bool running();
    // Asks the program to end (SIGTERM), waits up to `grace`, then kills it. Returns its exit
    // status, or none when it had to be killed or was never started.
    std::optional<int> Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(5000));

    // Runs a short program to its end and returns what it wrote to standard output, or none
    // when it failed to start or exited with a non-zero status.
    static std::optional<std::string> Run(const std::vector<std::string>& argv,
                                          const Environment& extra = {});
    // The program's full path when it is on PATH.
    static std::optional<std::filesystem::path> Which(const std::string& program);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};
