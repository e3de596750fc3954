#pragma once

// gin-tool run as a program from the tests: its output and exit status, and its JSON lines.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "services/JsonReader.h"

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

// Each line parsed; a line that is not JSON fails the test.
inline std::vector<JsonValue> JsonLines(const std::string& output) {
    std::vector<JsonValue> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        JsonParseResult parsed = JsonReader::Parse(line);
        EXPECT_TRUE(parsed.ok()) << line << ": " << parsed.error.Message();
        if (parsed.ok()) lines.push_back(std::move(*parsed.value));
    }
    return lines;
}

// The member, or a null value (and a failure) when it is missing.
inline const JsonValue& Member(const JsonValue& object, const char* key) {
    static const JsonValue none;
    const JsonValue* found = object.Find(key);
    EXPECT_NE(found, nullptr) << key;
    return found ? *found : none;
}

inline std::vector<std::string> Strings(const JsonValue& array) {
    std::vector<std::string> texts;
    for (const JsonValue& item : array.items()) texts.push_back(item.AsString());
    return texts;
}
