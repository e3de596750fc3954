/*
 * Runs the tool's deal and melds commands and compares their exit status and printed text. The
 * deal is checked against an order built here from SeededOrder and CardTemplates, the melds
 * against fixed output, and unusable arguments against both streams: one line on stderr, nothing
 * on stdout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "match/SeededOrder.h"
#include "table/CardCode.h"
#include "table/CardTemplates.h"
#include "tests/support/ToolRun.h"

namespace {

ToolRun Stdout(const std::string& arguments) { return ToolStdout(arguments); }
ToolRun Stderr(const std::string& arguments) { return ToolStderr(arguments); }

TEST(DealMeldsCommandTest, DealPrintsTheSeededOrderOfTheFiftyTwoCards) {
    const ToolRun run = Stdout("deal 100000");
    ASSERT_EQ(run.status, 0);
    std::string expected = "[";
    std::set<std::string> distinct;
    for (const int32_t index : SeededOrder(100000, 52)) {
        const auto& card = CardTemplates::All()[static_cast<size_t>(index)];
        const std::string code = CardCode::Format(card.value, card.color);
        // The bracket alone has size 1, so the first code goes in without a comma before it.
        expected += (expected.size() > 1 ? ",\"" : "\"") + code + "\"";
        distinct.insert(code);
    }
    expected += "]\n";
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(distinct.size(), 52u);
    // rfind from position 0 can only match at the start, so 0 means the output begins with these
    // two cards.
    EXPECT_EQ(Stdout("deal 0").output.rfind("[\"3D\",\"JH\",", 0), 0u);
}

TEST(DealMeldsCommandTest, MeldsPrintsTheHandAfterTheFinder) {
    const ToolRun run = Stdout("melds 7H 8H 9H 7S 7C");
    EXPECT_EQ(run.status, 0);
    // 7 + 8 + 9 gives 24 melded; taking the three sevens first would meld only 21.
    EXPECT_EQ(run.output,
              "{\"melds\":[{\"type\":\"Run\",\"cards\":[\"7H\",\"8H\",\"9H\"],\"color\":0}],"
              "\"deadwood\":[\"7S\",\"7C\"],\"melded_points\":24,\"deadwood_points\":14,"
              "\"order\":[\"7S\",\"7C\",\"7H\",\"8H\",\"9H\"],\"runs_first\":24,"
              "\"sets_first\":21}\n");

    const ToolRun sets = Stdout("melds 5H 6H 7H 8H 5S 5C 8S 8C");
    // 8H could also end the heart run. In a set, 5H 6H 7H (18) and the eights (24) cover 42
    // points, against 26 for the four-card run.
    EXPECT_NE(sets.output.find("{\"type\":\"Set\",\"cards\":[\"8H\",\"8S\",\"8C\"],\"color\":1}"),
              std::string::npos)
        << sets.output;
}

TEST(DealMeldsCommandTest, BadArgumentsGiveOneLineAndStatusTwo) {
    const char* bad[] = {
        "deal",  "deal x",      "deal 1 2",    "deal 99999999999",
        "melds", "melds 7H 1H", "melds 7H 7h", "melds AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC",
    };
    for (const char* arguments : bad) {
        const ToolRun err = Stderr(arguments);
        EXPECT_EQ(err.status, 2) << arguments;
        EXPECT_EQ(std::count(err.output.begin(), err.output.end(), '\n'), 1) << arguments;
        EXPECT_EQ(Stdout(arguments).output, "") << arguments;
    }
}

}  // namespace
