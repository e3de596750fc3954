/*
 * Runs a table of raw strings through engine::LogQuote and compares each result with the exact
 * text expected, so that line breaks, control bytes and broken UTF-8 come out as visible escapes
 * while valid UTF-8 passes unchanged.
 */
#include "engine/LogQuote.h"

#include <gtest/gtest.h>

namespace {

struct QuoteCase {
    const char* name;
    std::string input;
    std::string quoted;
};

class LogQuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(LogQuoteTest, KeepsTextOnOneLineAndReadable) {
    EXPECT_EQ(engine::LogQuote(GetParam().input), GetParam().quoted);
}

// C1Control splits its literal because a hex escape takes in as many hex digits as follow, so
// "\x9B31" would be read as one escape. NulByte passes the length 3, since a string made from the
// bare literal would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogQuoteTest,
    testing::Values(
        QuoteCase{"Plain", "350", "\"350\""},
        QuoteCase{"ForgedLine", "350\n[error] Settings: forged line",
                  "\"350\\n[error] Settings: forged line\""},
        QuoteCase{"QuotesAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        QuoteCase{"TerminalEscape", "\x1b[2J", "\"\\x1B[2J\""},
        QuoteCase{"CarriageReturnAndTab", "a\rb\tc", "\"a\\rb\\tc\""},
        QuoteCase{"Utf8Kept", "caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},
        QuoteCase{"BrokenUtf8", "\xC3(", "\"\\xC3(\""},
        QuoteCase{"OverlongSlash", "\xC0\xAF", "\"\\xC0\\xAF\""},
        QuoteCase{"C1Control", "\xC2\x9B" "31m", "\"\\xC2\\x9B31m\""},
        QuoteCase{"NulByte", std::string("a\0b", 3), "\"a\\x00b\""}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return info.param.name; });

}  // namespace
