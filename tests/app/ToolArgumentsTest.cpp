/*
 * Runs the tool with given arguments and judges it by exit status, standard output and standard
 * error. Each row of a table of bad command lines goes through one parameterized test, which
 * expects status 2, nothing on standard output and a single escaped line that names the culprit.
 * The plain tests at the end cover the accepted side, comparing two spellings of the same run, so
 * that the refusals do not grow too strict.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ToolRun.h"

namespace {

// One refused command line. `arguments` starts with the tool's command, and `named` is matched as
// a substring, so it can be an option, a limit or a whole phrase. Where it includes the quotation
// marks, the value must be echoed exactly between them.
struct BadArguments {
    const char* name;
    std::vector<std::string> arguments;
    std::string named;  // what the one line must name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `BadArguments`. Failures then show the case's name instead of a dump of the struct's bytes.
void PrintTo(const BadArguments& bad, std::ostream* out) {
    *out << bad.name;
}

class ToolArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

// Several rows sit right at a limit: 0.000999 is just under the shortest frame time of 0.001, and
// 2147483648 is one more than a signed 32-bit integer holds. In the escaping rows the argument
// holds the real control character while the expected text holds its spelled-out form: a line
// break goes in, a backslash and an n must come out. The lambda at the end turns `name` into part
// of the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Refused, ToolArgumentsTest,
    ::testing::Values(
        // Frame times that would take hours, or are no number at all.
        BadArguments{"TinyFrameTime", {"sim", "--dt", "1e-9"}, "--dt"},
        BadArguments{"SmallestFloat", {"sim", "--dt", "1.4e-45"}, "\"1.4e-45\""},
        BadArguments{"JustBelowAMillisecond", {"sim", "--dt", "0.000999"}, "0.001"},
        BadArguments{"NotANumberFrameTime", {"sim", "--dt", "nan"}, "\"nan\""},
        BadArguments{"InfiniteFrameTime", {"sim", "--dt", "inf"}, "\"inf\""},
        BadArguments{"HexadecimalFrameTime", {"sim", "--dt", "0x1p-4"}, "\"0x1p-4\""},
        BadArguments{"FrameTimeWithSpace", {"sim", "--dt", " 0.5"}, "\" 0.5\""},
        BadArguments{"CoinsBeyondABillion", {"sim", "--coins", "-1000000001"}, "--coins"},
        BadArguments{"TwoSignsSeed", {"sim", "--seed", "+-5"}, "\"+-5\""},
        // Unknown options are named, with or without a value after an equals sign.
        BadArguments{"UnknownOption", {"sim", "--bogus"}, "unknown option \"--bogus\""},
        BadArguments{"UnknownOptionWithValue", {"sim", "--bogus=1"}, "unknown option \"--bogus\""},
        BadArguments{"UnknownOptionBeforeAValue", {"sim", "--bogus", "--games", "1"},
                     "unknown option \"--bogus\""},
        BadArguments{"CheckWithAValue", {"sim", "--check=yes"}, "--check takes no value"},
        BadArguments{"EmptyInlineValue", {"sim", "--games="}, "--games"},
        BadArguments{"InlineValueIsChecked", {"sim", "--dt=5"}, "--dt must be"},
        BadArguments{"MissingValue", {"sim", "--games"}, "--games needs a value"},
        BadArguments{"Positional", {"sim", "5"}, "unexpected argument \"5\""},
        // A second sign is not swallowed by the first.
        BadArguments{"PlusMinusSeed", {"perm", "+-5", "10"}, "\"+-5\""},
        BadArguments{"MinusPlusSeed", {"perm", "-+5", "10"}, "\"-+5\""},
        BadArguments{"PlusMinusCount", {"perm", "1", "+-3"}, "\"+-3\""},
        BadArguments{"BarePlus", {"deal", "+"}, "\"+\""},
        // Raw arguments are echoed escaped: no line break, escape sequence or bad UTF-8
        // reaches the terminal.
        BadArguments{"NewlineInASeed", {"perm", "1\nforged line", "3"}, "\"1\\nforged line\""},
        BadArguments{"EscapeSequenceInASeed", {"deal", "\x1b[31mred"}, "\"\\x1B[31mred\""},
        BadArguments{"CarriageReturnInACard", {"melds", "7H\r"}, "\"7H\\r\""},
        BadArguments{"BadUtf8InAChoice", {"sim", "--opponent", "\xff\xfe"}, "\"\\xFF\\xFE\""},
        BadArguments{"ControlCharactersInAnOption", {"sim", "--\x07\x1b]0;title"}, "\\x07"},
        BadArguments{"EscapeSequenceAsACommand", {"\x1b[2Jwipe"}, "unknown command \"\\x1B[2Jwipe\""},
        // A repeated option is refused: the later value used to win silently.
        BadArguments{"RepeatedGames", {"sim", "--games", "1", "--games", "2"},
                     "sim: --games given twice"},
        BadArguments{"RepeatedInlineGames", {"sim", "--games=1", "--games", "2"}, "given twice"},
        BadArguments{"RepeatedFlag", {"sim", "--check", "--check"}, "sim: --check given twice"},
        BadArguments{"RepeatedAmount",
                     {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1", "--amount", "2"},
                     "deposit: --amount given twice"},
        BadArguments{"RepeatedBackend",
                     {"load", "--backend", "http://127.0.0.1:1", "--backend", "http://127.0.0.1:2"},
                     "load: --backend given twice"},
        // Numbers out of range are refused before anything is asked of a backend or played.
        BadArguments{"AmountBeyondAnyDouble",
                     {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1e308"},
                     "\"1e308\""},
        BadArguments{"AmountWithExponent",
                     {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1e30"}, "\"1e30\""},
        BadArguments{"AmountOfTenDigits",
                     {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1000000000"},
                     "--amount"},
        BadArguments{"AmountOfThreeDecimals",
                     {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1.005"}, "--amount"},
        BadArguments{"AmountZero",
                     {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "0.00"}, "--amount"},
        BadArguments{"DepositCoinsWithExponent",
                     {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1", "--coins", "1e30"},
                     "--coins"},
        BadArguments{"DepositCoinsBeyond32Bits",
                     {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1", "--coins",
                      "2147483648"},
                     "--coins"},
        BadArguments{"GamesWithExponent", {"sim", "--games", "1e30"}, "\"1e30\""},
        BadArguments{"SimCoinsWithExponent", {"sim", "--coins", "1e30"}, "\"1e30\""},
        BadArguments{"SimSeedWithExponent", {"sim", "--seed", "1e30"}, "\"1e30\""},
        BadArguments{"MatchPointsWithExponent", {"sim", "--match", "1e30"}, "\"1e30\""},
        BadArguments{"LoadClientsWithExponent",
                     {"load", "--backend", "http://127.0.0.1:1", "--clients", "1e30"}, "\"1e30\""},
        BadArguments{"LoadSecondsBeyondAnHour",
                     {"load", "--backend", "http://127.0.0.1:1", "--seconds", "1e30"}, "\"1e30\""},
        BadArguments{"PermCountWithExponent", {"perm", "1", "1e30"}, "\"1e30\""},
        // Card codes are read as the game writes them, in capitals.
        BadArguments{"LowercaseCard", {"melds", "7h"}, "capitals"},
        BadArguments{"LowercaseSuitAmongGoodOnes", {"melds", "7H", "8h", "9H"}, "\"8h\""},
        BadArguments{"LowercaseRank", {"melds", "tS"}, "\"tS\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ToolArgumentsTest, AreRefusedWithOneEscapedLineAndStatusTwo) {
    const BadArguments& bad = GetParam();
    const ToolOutputs run = RunToolWithArguments(bad.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // This has to stop the test on empty output. `find` would return npos and `size() - 1` would
    // wrap round to the same value, so the next check would pass, and `end() - 1` further down
    // would be invalid.
    ASSERT_FALSE(run.err.empty());
    // The first line break must also be the last character, which proves exactly one finished
    // line: in "abc\n" it is found at 3, and the size is 4.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(bad.named), std::string::npos) << run.err;
    // The range stops one short of the end because the closing line break is itself below 0x20 and
    // would count as raw.
    const bool raw = std::any_of(run.err.begin(), run.err.end() - 1, [](char c) {
        // Plain char may be signed, which would make 0xff compare as -1; the cast gives byte
        // values from 0 to 255.
        const auto byte = static_cast<unsigned char>(c);
        // Only printable ASCII, 0x20 to 0x7e, gets through, so even well-formed UTF-8 beyond ASCII
        // has to arrive escaped.
        return byte < 0x20 || byte == 0x7f || byte >= 0x80;
    });
    EXPECT_FALSE(raw) << "an argument reached the terminal unescaped: " << run.err;
}

// The deal of a sim run's first game (what the seed decides), from its first line.
std::string FirstDeal(const std::string& output) {
    // Cuts at whichever comes first, the end of the line or the moves. A `find` without a match
    // returns npos, the largest value, so the other position wins; if both are missing, the whole
    // text is returned.
    return output.substr(0, std::min(output.find('\n'), output.find("\"moves\"")));
}

TEST(ToolArgumentsAccepted, AnOptionsValueMayFollowAnEqualsSign) {
    const ToolOutputs spaced =
        RunToolWithArguments({"sim", "--games", "2", "--seed", "7", "--dt", "0.05"});
    const ToolOutputs joined = RunToolWithArguments({"sim", "--games=2", "--seed=7", "--dt=0.05"});
    ASSERT_EQ(spaced.status, 0) << spaced.err;
    ASSERT_EQ(joined.status, 0) << joined.err;
    // Three lines also show that `--games=2` was read as 2, which the exit status alone would not.
    EXPECT_EQ(std::count(joined.out.begin(), joined.out.end(), '\n'), 3);  // two games, a summary
    // Checked before the two deals are compared, since they would also be equal if both runs
    // ignored the seed.
    EXPECT_NE(FirstDeal(joined.out).find("\"seed\":7"), std::string::npos);
    EXPECT_EQ(FirstDeal(joined.out), FirstDeal(spaced.out));
}

TEST(ToolArgumentsAccepted, OnePlusSignAndTheShortestFrameTimeAreFine) {
    EXPECT_EQ(RunToolWithArguments({"perm", "+5", "+3"}).out,
              RunToolWithArguments({"perm", "5", "3"}).out);
    // Equal output is not enough, because two refused runs would both print nothing and match. The
    // status shows that the signed numbers were really accepted.
    EXPECT_EQ(RunToolWithArguments({"perm", "+5", "+3"}).status, 0);
    // A millisecond a frame is accepted: the game still ends within its hour of game time.
    const ToolOutputs shortest =
        RunToolWithArguments({"sim", "--games", "1", "--dt", "0.001", "--human", "timeout"});
    EXPECT_EQ(shortest.status, 0) << shortest.err;
}

}  // namespace
