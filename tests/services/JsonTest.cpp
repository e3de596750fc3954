/*
 * Checks the JSON reader and writer by comparing the parsed value, the rewritten text or the error
 * message with what is expected. Texts that should be accepted mostly go through ParseOk, which
 * reports a refusal as a failure, and RoundTrip, which writes the parsed value straight back.
 * Texts that should be refused go to ParseJson directly, because there the error message is what
 * counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "services/Json.h"

namespace {

// This is 1048576 bytes, a number that the refusal test expects to read in the error message, so
// the two must change together.
constexpr size_t kLimit = 1 << 20;

// A refused text records a failure but does not stop the test: the caller gets a default Json and
// goes on, so further failures may follow from the same cause.
Json ParseOk(std::string_view text) {
    JsonParse parsed = ParseJson(text, kLimit);
    EXPECT_TRUE(parsed.ok()) << text.substr(0, 80) << ": " << parsed.error;
    return parsed.value.value_or(Json());
}

std::string RoundTrip(std::string_view text) {
    return WriteJson(ParseOk(text));
}

}  // namespace

TEST(Json, CompactTextRoundTripsWithMemberOrderKept) {
    // Each text is already in the writer's own compact form, so it serves as input and expected
    // output. "b" stands before "a" to show that members are not sorted, and the two long integers
    // are the ends of the signed 64-bit range.
    const char* texts[] = {
        R"({"b":1,"a":[true,false,null],"c":{"z":"x","y":-0.25}})",
        R"([[[[1]]],{"":""}])",
        R"(9223372036854775807)",
        R"(-9223372036854775808)",
        R"(1e+300)",
    };
    for (const char* text : texts) EXPECT_EQ(RoundTrip(text), text);
    EXPECT_EQ(RoundTrip(" {\n \"z\" : 1 ,\t\"a\" : [ 1 , 2 ] }\r\n"), R"({"z":1,"a":[1,2]})");
}

TEST(Json, NumbersAtTheEdgesOfTheDoubleRange) {
    // About 1e499: beyond every double, so it is refused rather than read as some other number.
    const std::string huge = "1" + std::string(500, '0') + "e-1";
    JsonParse refused = ParseJson(huge, kLimit);
    ASSERT_FALSE(refused.ok());
    // Matching one word leaves the rest of the message free to change.
    EXPECT_NE(refused.error.find("overflow"), std::string::npos) << refused.error;
    // A long fraction below the smallest double is that close to 0.
    EXPECT_EQ(ParseOk("0." + std::string(400, '0') + "1").get<double>(), 0.0);
    // A long fraction of ordinary size keeps its value.
    EXPECT_DOUBLE_EQ(ParseOk("0.1" + std::string(300, '0') + "1").get<double>(), 0.1);
    // Negative zero keeps its sign through writing and reading.
    const Json negativeZero = ParseOk(WriteJson(Json(-0.0)));
    EXPECT_TRUE(negativeZero.is_number_float());
    // Comparing with 0.0 would prove nothing, as -0.0 equals 0.0; the sign bit tells them apart.
    EXPECT_TRUE(std::signbit(negativeZero.get<double>()));
    // Whole numbers beyond 64 bits are still numbers.
    EXPECT_DOUBLE_EQ(ParseOk("123456789012345678901").get<double>(), 123456789012345678901.0);
}

TEST(Json, FloatTextIsTheShortestThatReadsBack) {
    // The digits must be chosen for float precision: 0.1f widened to double would print as
    // 0.10000000149011612.
    EXPECT_EQ(JsonFloatText(0.1f), "0.1");
    EXPECT_EQ(JsonFloatText(7.5f), "7.5");
    EXPECT_EQ(JsonFloatText(40.0f), "40");
    // An integer zero has no sign, so negative zero keeps its fraction while 40 above goes without
    // one.
    EXPECT_EQ(JsonFloatText(-0.0f), "-0.0");
    // JSON has no spelling for infinity or NaN.
    EXPECT_EQ(JsonFloatText(std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(JsonFloatText(std::numeric_limits<float>::quiet_NaN()), "null");
    // The list includes the largest finite float and, with 1e-45f, the smallest one above zero.
    // The text is read as a double and must narrow to exactly the same float.
    for (float f : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1e-45f, -123.456f, 1e-4f}) {
        const Json back = ParseOk(JsonFloatText(f));
        EXPECT_EQ(static_cast<float>(back.get<double>()), f) << JsonFloatText(f);
    }
}

TEST(Json, TextsAreUtf8AndBadBytesAreReplacedOnWrite) {
    const Json v = ParseOk(R"("q\" b\\ s\/ \n \u00e9 \ud83d\ude00 é")");
    EXPECT_EQ(v.get<std::string>(), "q\" b\\ s/ \n \xC3\xA9 \xF0\x9F\x98\x80 \xC3\xA9");
    EXPECT_EQ(WriteJson(v), "\"q\\\" b\\\\ s/ \\n \xC3\xA9 \xF0\x9F\x98\x80 \xC3\xA9\"");
    EXPECT_EQ(QuoteJson(std::string("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
    // The literal is split so that the b is not taken as another hex digit of \xFF. The stray FF
    // and the cut-off C3 must each come out as EF BF BD, the replacement character U+FFFD.
    const std::string written = QuoteJson("a\xFF" "b\xC3");
    EXPECT_EQ(written, "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"");
    EXPECT_TRUE(ParseJson(written, kLimit).ok());
}

TEST(Json, RefusalsSayWhereAndWhy) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // Columns count from 1: in {"a" 1} the parser expects a colon and meets the 1 as the sixth
    // character. The last text is two bytes over the limit, because the brackets come on top of
    // kLimit spaces.
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"{\"a\" 1}", "line 1, column 6"},
        {"{\"a\":1,}", "line 1, column 8"},
        {"{\n  \"a\": tru\n}", "invalid literal"},
        {"[1]x", "line 1, column 4"},
        {"01", "line 1, column 2"},
        {"NaN", "line 1, column 1"},
        {"\"\\ud800\"", "surrogate"},
        {"\"\xC0\xAF\"", "UTF-8"},
        {"\"a\nb\"", "control character"},
        {std::string(kMaxJsonDepth + 1, '['), "nested deeper than 256"},
        {"[" + std::string(kLimit, ' ') + "]", "over the 1048576 bytes allowed"},
    };
    for (const Case& c : cases) {
        JsonParse parsed = ParseJson(c.text, kLimit);
        ASSERT_FALSE(parsed.ok()) << c.text.substr(0, 40);
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos)
            << c.text.substr(0, 40) << ": " << parsed.error;
        // The parsing library's own message prefix must not show through.
        EXPECT_EQ(parsed.error.find("json.exception"), std::string::npos) << parsed.error;
    }
    // The text quoted in a reason cannot bring control characters or broken UTF-8 into a log.
    for (const std::string& text : {std::string("[\"\xFF\x1b[2J\"]"), std::string("[tru\n\x9b]"),
                                   std::string("{\"\xC3\xA9\n\":1,\"\xC3\xA9\n\":2}")}) {
        const JsonParse parsed = ParseJson(text, kLimit, JsonRepeatedKeys::Refused);
        ASSERT_FALSE(parsed.ok());
        // Where char is signed, bytes above 0x7f are negative and fail the first comparison; where
        // it is unsigned they fail the second.
        for (char c : parsed.error)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << parsed.error;
        EXPECT_LE(parsed.error.size(), 220u);
    }
    // A token of 5000 characters must be shortened in the message, not quoted whole.
    const std::string longToken = "[" + std::string(5000, 'x') + "]";
    EXPECT_LE(ParseJson(longToken, kLimit).error.size(), 220u);
    // At the limits themselves the text is read.
    EXPECT_TRUE(ParseJson(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'),
                          kLimit)
                    .ok());
    // The text is exactly 8 bytes long, so it also sits right at the size limit passed here.
    EXPECT_TRUE(ParseJson("[\"[[[[\"]", 8).ok());  // brackets in a text do not nest
}

TEST(Json, ARepeatedMemberIsTheLastOneUnlessRefused) {
    // The repeated member takes the last value but keeps its first place, so "a" still comes
    // before "b".
    EXPECT_EQ(WriteJson(ParseOk(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");
    // The repetition sits in the inner object, so the check has to reach below the top level.
    const JsonParse refused =
        ParseJson(R"({"a":1,"b":{"c":1,"c":2}})", kLimit, JsonRepeatedKeys::Refused);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find("the member \"c\" appears twice"), std::string::npos)
        << refused.error;
    // The same name in different objects is no repetition.
    EXPECT_TRUE(ParseJson(R"([{"a":1},{"a":2,"b":{"a":3}}])", kLimit, JsonRepeatedKeys::Refused)
                    .ok());
}

TEST(Json, MembersAreFoundExactlyOrIgnoringCase) {
    const Json object = ParseOk(R"({"Code":1,"code":2,"MSG":"x","a":3})");
    EXPECT_EQ(FindJsonMember(object, "a")->get<int>(), 3);
    EXPECT_EQ(FindJsonMember(object, "msg"), nullptr);
    EXPECT_EQ(FindJsonMemberIgnoringCase(object, "code")->get<int>(), 2);  // exact first
    // "CODE" matches no member exactly, so the first match in member order, "Code", is taken.
    EXPECT_EQ(FindJsonMemberIgnoringCase(object, "CODE")->get<int>(), 1);
    EXPECT_EQ(FindJsonMemberIgnoringCase(object, "msg")->get<std::string>(), "x");
    EXPECT_EQ(FindJsonMemberIgnoringCase(object, "missing"), nullptr);
    // A value that is not an object has no members, and the lookup answers null.
    EXPECT_EQ(FindJsonMemberIgnoringCase(Json::array({1}), "a"), nullptr);
}
