/*
 * Runs the perm command and pins its contract: a seed and a count give one JSON line on stdout and
 * status 0, while bad arguments give one line on stderr, nothing on stdout and status 2.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/ToolRun.h"

namespace {

ToolRun Stdout(const std::string& arguments) { return ToolStdout(arguments); }
ToolRun Stderr(const std::string& arguments) { return ToolStderr(arguments); }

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
        // The first newline is also the last character, so there is exactly one line; the
        // assertion above keeps size() - 1 from wrapping.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << arguments;
        EXPECT_EQ(Stdout(arguments).output, "") << arguments;
    }
}
