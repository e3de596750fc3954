#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ToolRun {
    std::string output;
    int status = -1;
};

// Runs gin-tool with the given arguments; `redirect` picks which stream is captured.
ToolRun RunTool(const std::string& arguments, const std::string& redirect) {
    const std::string command = std::string(GIN_TOOL_PATH) + " " + arguments + " " + redirect;
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), read);
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

ToolRun Stdout(const std::string& arguments) {
    return RunTool(arguments, "2>/dev/null");
}
ToolRun Stderr(const std::string& arguments) {
    return RunTool(arguments, "2>&1 >/dev/null");
}

}  // namespace

TEST(PermCommandTest, PrintsTheSeededPermutationAsOneJsonLine) {
    const ToolRun ten = Stdout("perm 0 10");
    EXPECT_EQ(ten.status, 0);
    EXPECT_EQ(ten.output, "[4,9,7,3,5,0,2,1,6,8]\n");

    const ToolRun empty = Stdout("perm -2147483648 0");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.output, "[]\n");
}

TEST(PermCommandTest, RejectsBadArgumentsWithOneLineAndStatusTwo) {
    for (const char* arguments : {"perm", "perm 1", "perm 1 2 3", "perm x 3", "perm 2147483648 3",
                                  "perm 1 -1", "perm 1 ten", "perm 1 100001"}) {
        const ToolRun run = Stderr(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        ASSERT_FALSE(run.output.empty()) << arguments;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << arguments;
        EXPECT_EQ(Stdout(arguments).output, "") << arguments;
    }
}
