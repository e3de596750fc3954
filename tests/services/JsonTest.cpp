#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "services/JsonReader.h"
#include "services/JsonValue.h"
#include "services/JsonWriter.h"

namespace {

JsonValue ParseOk(std::string_view text) {
    JsonParseResult parsed = JsonReader::Parse(text);
    EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.error.Message();
    return parsed.value.value_or(JsonValue());
}

std::string RoundTrip(std::string_view text) {
    return JsonWriter::Write(ParseOk(text));
}

}  // namespace

TEST(Json, CompactTextRoundTripsUnchanged) {
    const char* texts[] = {
        R"({"b":1,"a":[true,false,null],"c":{"z":"x","y":-0.25}})",
        R"([])",
        R"({})",
        R"("text")",
        R"(9223372036854775807)",
        R"(-9223372036854775808)",
        R"(1e+300)",
        R"([[[[1]]],{"":""}])",
    };
    for (const char* text : texts) EXPECT_EQ(RoundTrip(text), text);
}

TEST(Json, WhiteSpaceIsDroppedAndMemberOrderKept) {
    EXPECT_EQ(RoundTrip(" {\n \"z\" : 1 ,\t\"a\" : [ 1 , 2 ] }\r\n"), R"({"z":1,"a":[1,2]})");
}

TEST(Json, NumbersKeepTheirKind) {
    const JsonValue v = ParseOk(R"([7, 7.0, 7.5e1, 123456789012345678901, -0])");
    EXPECT_TRUE(v.items()[0].IsInt());
    EXPECT_EQ(v.items()[0].AsInt(), 7);
    EXPECT_FALSE(v.items()[1].IsInt());
    EXPECT_DOUBLE_EQ(v.items()[2].AsDouble(), 75.0);
    // Too large for 64 bits: still a number, as a double.
    EXPECT_FALSE(v.items()[3].IsInt());
    EXPECT_DOUBLE_EQ(v.items()[3].AsDouble(), 123456789012345678901.0);
}

TEST(Json, FloatsAreWrittenWithTheirOwnShortestText) {
    EXPECT_EQ(JsonWriter::Write(JsonValue::Float(0.1f)), "0.1");
    EXPECT_EQ(JsonWriter::Write(JsonValue::Float(7.5f)), "7.5");
    EXPECT_EQ(JsonWriter::Write(JsonValue::Float(40.0f)), "40");
    EXPECT_EQ(JsonWriter::Write(JsonValue::Float(12.34f)), "12.34");
    // The same float as a double shows its binary value.
    EXPECT_EQ(JsonWriter::Write(JsonValue(static_cast<double>(0.1f))), "0.10000000149011612");
    // And every float text reads back as the same float.
    for (float f : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1e-45f, -123.456f}) {
        const JsonValue back = ParseOk(JsonWriter::Write(JsonValue::Float(f)));
        EXPECT_EQ(static_cast<float>(back.AsDouble()), f);
    }
}

TEST(Json, NumbersJsonCannotHoldAreWrittenAsNull) {
    JsonValue v = JsonValue::MakeArray();
    v.Push(JsonValue::Float(std::numeric_limits<float>::infinity()));
    v.Push(JsonValue(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(JsonWriter::Write(v), "[null,null]");
}

TEST(Json, StringEscapesAndUtf8) {
    // Escapes read as the characters, surrogate pairs as one character in UTF-8.
    const JsonValue v = ParseOk(R"("q\" b\\ s\/ \b\f\n\r\t \u00e9 \u20AC \ud83d\ude00 é")");
    EXPECT_EQ(v.AsString(),
              "q\" b\\ s/ \b\f\n\r\t \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC3\xA9");
    // Written back: UTF-8 passes through, only quote, backslash and controls are escaped.
    EXPECT_EQ(JsonWriter::Write(v),
              "\"q\\\" b\\\\ s/ \\b\\f\\n\\r\\t \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC3\xA9\"");
    EXPECT_EQ(JsonWriter::Quote(std::string("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
}

TEST(Json, InvalidUtf8IsReplacedOnWriteSoTheTextStaysReadable) {
    const std::string broken =
        "a\xFF"
        "b\xC3";  // a stray byte and a cut sequence
    const std::string written = JsonWriter::Write(JsonValue(broken));
    EXPECT_EQ(written,
              "\"a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\"");
    EXPECT_TRUE(JsonReader::Parse(written).ok());
}

TEST(Json, ObjectsFindTheLastOfRepeatedKeysAndSetReplaces) {
    JsonValue v = ParseOk(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v.Find("a")->AsInt(), 3);
    EXPECT_EQ(v.Find("missing"), nullptr);
    v.Set("b", "two");
    v.Set("c", JsonValue());
    EXPECT_EQ(JsonWriter::Write(v), R"({"a":1,"b":"two","a":3,"c":null})");
}

TEST(Json, ErrorsGivePositionAndReason) {
    struct Case {
        const char* text;
        size_t line, column;
        const char* reason;
    };
    const Case cases[] = {
        {"", 1, 1, "empty text"},
        {"{\"a\" 1}", 1, 6, "expected ':'"},
        {"{\"a\":1,}", 1, 8, "member name"},
        {"[1,2", 1, 5, "expected ',' or ']'"},
        {"[1]x", 1, 4, "after the JSON value"},
        {"{\n  \"a\": tru\n}", 2, 8, "'true'"},
        {"01", 1, 2, "may not start with 0"},
        {"1.", 1, 3, "after the decimal point"},
        {"-", 1, 2, "expected a digit"},
        {"1e400", 1, 1, "out of range"},
        {"\"abc", 1, 5, "unterminated string"},
        {"\"a\nb\"", 1, 3, "control character"},
        {"\"\\x\"", 1, 2, "unknown escape"},
        {"\"\\u12G4\"", 1, 2, "four hex digits"},
        {"\"\\ud800\"", 1, 2, "unpaired surrogate"},
        {"\"\\udc00\"", 1, 2, "unpaired surrogate"},
        {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8"},
        {"\"\xED\xA0\x80\"", 1, 2, "invalid UTF-8"},
        {"NaN", 1, 1, "expected a JSON value"},
        {"{'a':1}", 1, 2, "member name"},
    };
    for (const Case& c : cases) {
        JsonParseResult parsed = JsonReader::Parse(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.error.line, c.line) << c.text;
        EXPECT_EQ(parsed.error.column, c.column) << c.text << ": " << parsed.error.Message();
        EXPECT_NE(parsed.error.reason.find(c.reason), std::string::npos)
            << c.text << ": " << parsed.error.Message();
    }
    EXPECT_EQ(JsonReader::Parse("[1,]").error.Message(),
              "line 1, column 4: expected a JSON value, found ']'");
}

TEST(Json, DeepNestingIsRefusedNotACrash) {
    const std::string deep(100000, '[');
    JsonParseResult parsed = JsonReader::Parse(deep);
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.reason.find("nesting deeper"), std::string::npos);
    std::string fine =
        std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']');
    EXPECT_TRUE(JsonReader::Parse(fine).ok());
}
