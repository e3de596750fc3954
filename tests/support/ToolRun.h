#pragma once

// gin-tool run as a program from the tests: its output and exit status, and its JSON lines.

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "services/Json.h"

struct ToolRun {
    std::string output;
    int status = -1;
};

// `redirect` chooses which stream is read ("2>/dev/null" for stdout, "2>&1 >/dev/null" for
// stderr).
inline ToolRun RunTool(const std::string& arguments, const std::string& redirect) {
    const std::string command = std::string(GIN_TOOL_PATH) + " " + arguments + " " + redirect;
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), read);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

inline ToolRun ToolStdout(const std::string& arguments) {
    return RunTool(arguments, "2>/dev/null");
}

inline ToolRun ToolStderr(const std::string& arguments) {
    return RunTool(arguments, "2>&1 >/dev/null");
}

// gin-tool run with exactly these arguments, no shell in between (so any byte may be passed):
// its standard output and error apart, and its exit status (-1 when it did not exit).
struct ToolOutputs {
    std::string out;
    std::string err;
    int status = -1;
};

// `program` run the same way, with `environment` ("NAME=value" each) added to the test's own.
inline ToolOutputs RunProgramWithArguments(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& environment = {}) {
    ToolOutputs result;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0) return result;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable != nullptr; ++variable) variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    // Both streams read as they come, so that neither fills its pipe while the other is read.
    pollfd streams[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* targets[2] = {&result.out, &result.err};
    for (int open = 2; spawned == 0 && open > 0;) {
        if (poll(streams, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                targets[i]->append(buffer, static_cast<size_t>(got));
            } else {
                streams[i].fd = -1;
                --open;
            }
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int raw = 0;
    if (spawned == 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    return result;
}

inline ToolOutputs RunToolWithArguments(const std::vector<std::string>& arguments) {
    return RunProgramWithArguments(GIN_TOOL_PATH, arguments);
}

// Each line parsed; a line that is not JSON fails the test.
inline std::vector<Json> JsonLines(const std::string& output) {
    std::vector<Json> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        JsonParse parsed = ParseJson(line, line.size());
        EXPECT_TRUE(parsed.ok()) << line << ": " << parsed.error;
        if (parsed.ok()) lines.push_back(std::move(*parsed.value));
    }
    return lines;
}

// The member, or a null value (and a failure) when it is missing.
inline const Json& Member(const Json& object, const char* key) {
    static const Json none;
    const Json* found = FindJsonMember(object, key);
    EXPECT_NE(found, nullptr) << key;
    return found ? *found : none;
}

inline std::vector<std::string> Strings(const Json& array) {
    std::vector<std::string> texts;
    for (const Json& item : array) texts.push_back(item.get<std::string>());
    return texts;
}
