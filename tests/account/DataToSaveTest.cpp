/*
 * Checks how a Data_To_Save is written as JSON and read back, also from damaged text. A reading
 * fails on two levels: text that is no usable object gives no record and an error, while a single
 * bad member costs only itself and is named in dropped, or in missing when it is absent or null.
 * The field cases start from one sound stored record and change a single member through
 * StoredWith, so a wrong result points at that member. The other tests write a record and read it
 * back, or build their own text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "account/Data_To_Save.h"
#include "services/Json.h"

namespace {

// None of its numbers is zero, so a member that falls back to its default of 0 can be told from
// one that kept its stored value.
const char* const kStored =
    R"({"Player_Coins":"350","Player_Name":"Ann","Phone_Number":"+44-1","Email_ID":"a@b.test",)"
    R"("Player_DP":2,"Total_Game_Played":4,"Total_Deadwood":30,"Best_Deadwood":9.5,)"
    R"("Total_Points":120,"Best_Points":55})";

// The stored record with one member set to the given JSON text (added when it is new).
std::string StoredWith(const std::string& key, const std::string& valueJson) {
    // The value is parsed rather than pasted in as text, so its own quotes decide the type: 250
    // stores a number, "250" with the quotes stores a text.
    Json record = Json::parse(kStored);
    record[key] = Json::parse(valueJson);
    return record.dump();
}

struct FieldCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other cases.
    const char* name;
    const char* key;
    const char* valueJson;
    // Judges the record through a function because the fields differ in type: a lost text reads as
    // an empty optional, a lost number as 0.
    std::function<bool(const Data_To_Save&)> readAs;
    bool dropped;  // the stored value is not in the record
};

class DataToSaveField : public testing::TestWithParam<FieldCase> {};

}  // namespace

// The exact text is compared, so the order of the keys and the form of the numbers are part of
// what is kept. 0.1f has to come out as 0.1 and not as 0.10000000149011612, the digits it shows
// once widened to a double. Phone_Number is not set before writing and still appears, as an empty
// text.
TEST(Data_To_Save, WritesTheTenKeysInOrderWithTheirTypes) {
    Data_To_Save record;
    record.Player_Coins = "250";
    record.Player_Name = "Zoë \"Z\"";
    record.Email_ID = "z@mail.test";
    record.Player_DP = 3;
    record.Total_Game_Played = 2;
    record.Total_Deadwood = 12.5f;
    record.Best_Deadwood = 0.1f;
    record.Total_Points = 70;
    record.Best_Points = -4.25f;
    const std::string json = record.ToJson();
    EXPECT_EQ(
        json,
        R"({"Player_Coins":"250","Player_Name":"Zoë \"Z\"","Phone_Number":"",)"
        R"("Email_ID":"z@mail.test","Player_DP":3,"Total_Game_Played":2,)"
        R"("Total_Deadwood":12.5,"Best_Deadwood":0.1,"Total_Points":70,"Best_Points":-4.25})");
    const Data_To_Save::Reading back = Data_To_Save::FromJson(json);
    ASSERT_TRUE(back.record.has_value()) << back.error;
    EXPECT_TRUE(back.missing.empty());
    EXPECT_TRUE(back.dropped.empty());
    record.Phone_Number = "";  // written as an empty text, read back as an empty text
    EXPECT_EQ(*back.record, record);
}

// These are values where a careless conversion shows: 0.1f and a third have no exact binary form,
// 3.4028235e38f is the largest float, 1e-45f rounds to the smallest one above zero, and
// 16777217.0f is already 16777216 as a float, because odd whole numbers stop fitting above 2^24.
TEST(Data_To_Save, EveryFloatReadsBackAsItself) {
    for (float value : {0.1f, 1.0f / 3.0f, 3.4028235e38f, -3.4028235e38f, 1e-45f, 1e-4f, -0.0f,
                        16777217.0f, 123456.7f}) {
        Data_To_Save record;
        record.Total_Deadwood = value;
        const Data_To_Save::Reading back = Data_To_Save::FromJson(record.ToJson());
        ASSERT_TRUE(back.record.has_value()) << record.ToJson();
        EXPECT_EQ(back.record->Total_Deadwood, value) << record.ToJson();
        // -0.0f equals 0.0f, so the comparison above would pass with the minus sign lost; the sign
        // needs its own check.
        EXPECT_EQ(std::signbit(back.record->Total_Deadwood), std::signbit(value));
        EXPECT_TRUE(back.dropped.empty()) << record.ToJson();
    }
}

TEST_P(DataToSaveField, IsReadAsExpectedAndNamedWhenItsValueIsLost) {
    const FieldCase& c = GetParam();
    const std::string stored = StoredWith(c.key, c.valueJson);
    const Data_To_Save::Reading reading = Data_To_Save::FromJson(stored);
    ASSERT_TRUE(reading.record.has_value()) << reading.error;
    EXPECT_TRUE(c.readAs(*reading.record)) << stored;
    // This has to stop the test on a mismatch, because dropped[0] is read below. With one note at
    // most, a bad member may not take a neighbour with it.
    ASSERT_EQ(reading.dropped.size(), c.dropped ? 1u : 0u) << stored;
    if (c.dropped) {
        EXPECT_NE(reading.dropped[0].find(c.key), std::string::npos) << reading.dropped[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataToSaveField,
    testing::Values(
        FieldCase{"CoinsAsNumberKeepTheirText", "Player_Coins", "250",
                  [](const Data_To_Save& r) { return r.Player_Coins == "250"; }, false},
        FieldCase{"CoinsAsWholeFloatTakeTheWholeCoinText", "Player_Coins", "250.0",
                  [](const Data_To_Save& r) { return r.Player_Coins == "250"; }, false},
        FieldCase{"CoinsAsFraction", "Player_Coins", "300.5",
                  [](const Data_To_Save& r) { return !r.Player_Coins; }, true},
        FieldCase{"CoinsAsFractionText", "Player_Coins", R"("210.5")",
                  [](const Data_To_Save& r) { return !r.Player_Coins; }, true},
        FieldCase{"CoinsAsNotANumber", "Player_Coins", R"("NaN")",
                  [](const Data_To_Save& r) { return !r.Player_Coins; }, true},
        FieldCase{"CoinsAsLetters", "Player_Coins", R"("abc")",
                  [](const Data_To_Save& r) { return !r.Player_Coins; }, true},
        FieldCase{"CoinsFarOutOfRange", "Player_Coins", R"("1e308")",
                  [](const Data_To_Save& r) { return !r.Player_Coins; }, true},
        FieldCase{"CoinsBeyond32Bits", "Player_Coins", R"("3000000000")",
                  [](const Data_To_Save& r) { return !r.Player_Coins; }, true},
        FieldCase{"CoinsAsObject", "Player_Coins", R"({"x":1})",
                  [](const Data_To_Save& r) { return !r.Player_Coins; }, true},
        FieldCase{"EmailAsBool", "Email_ID", "true",
                  [](const Data_To_Save& r) { return !r.Email_ID; }, true},
        FieldCase{"AvatarAsText", "Player_DP", R"("2")",
                  [](const Data_To_Save& r) { return r.Player_DP == 0; }, true},
        FieldCase{"AvatarNegative", "Player_DP", "-1",
                  [](const Data_To_Save& r) { return r.Player_DP == 0; }, true},
        FieldCase{"GamesWholeAsFloat", "Total_Game_Played", "3.0",
                  [](const Data_To_Save& r) { return r.Total_Game_Played == 3; }, false},
        FieldCase{"GamesAtTheLargestCount", "Total_Game_Played", "2147483647",
                  [](const Data_To_Save& r) { return r.Total_Game_Played == 2147483647; },
                  false},
        FieldCase{"GamesBeyond32Bits", "Total_Game_Played", "2147483648",
                  [](const Data_To_Save& r) { return r.Total_Game_Played == 0; }, true},
        FieldCase{"GamesBeyond64Bits", "Total_Game_Played", "18446744073709551615",
                  [](const Data_To_Save& r) { return r.Total_Game_Played == 0; }, true},
        FieldCase{"GamesFraction", "Total_Game_Played", "1.5",
                  [](const Data_To_Save& r) { return r.Total_Game_Played == 0; }, true},
        FieldCase{"DeadwoodBeyondFloats", "Total_Deadwood", "1e300",
                  [](const Data_To_Save& r) { return r.Total_Deadwood == 0; }, true},
        FieldCase{"PointsAtTheLargestFloat", "Total_Points", "3.4028234663852886e38",
                  [](const Data_To_Save& r) { return r.Total_Points == 3.4028234663852886e38f; },
                  false},
        FieldCase{"UnknownKey", "Extra", R"({"x":1})",
                  [](const Data_To_Save& r) { return r.Player_Coins == "350"; }, true}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(Data_To_Save, MissingKeysAreNamedAndReadAsNothing) {
    const Data_To_Save::Reading empty = Data_To_Save::FromJson("{}");
    ASSERT_TRUE(empty.record.has_value());
    EXPECT_EQ(*empty.record, Data_To_Save{});
    // All ten keys are reported missing and none dropped, since an absent member had no value to
    // lose.
    EXPECT_EQ(empty.missing.size(), 10u);
    EXPECT_TRUE(empty.dropped.empty());

    // A null is treated like an absent key: it is listed in missing, and the text stays unset
    // instead of becoming empty.
    const Data_To_Save::Reading nullName = Data_To_Save::FromJson(StoredWith("Player_Name", "null"));
    EXPECT_FALSE(nullName.record->Player_Name.has_value());
    EXPECT_EQ(nullName.missing, std::vector<std::string>{"Player_Name"});
}

TEST(Data_To_Save, OutsideTextInTheNotesCannotStartALogLine) {
    // In the raw string the \n is a JSON escape, so it turns into a real line break only when the
    // record is parsed. The note that quotes the value must not pass that break on.
    const Data_To_Save::Reading reading = Data_To_Save::FromJson(
        StoredWith("Player_DP", R"("2\n[error] forged")"));
    ASSERT_EQ(reading.dropped.size(), 1u);
    EXPECT_EQ(reading.dropped[0].find('\n'), std::string::npos) << reading.dropped[0];
    // Here the line break sits in the key. It is a real one in the C++ string, is escaped by dump
    // and comes back when the text is parsed.
    const Data_To_Save::Reading key =
        Data_To_Save::FromJson(StoredWith("x\n[error] forged", "1"));
    ASSERT_EQ(key.dropped.size(), 1u);
    EXPECT_EQ(key.dropped[0].find('\n'), std::string::npos) << key.dropped[0];
}

TEST(Data_To_Save, TextThatIsNoObjectIsNoRecord) {
    // Valid JSON apart from its size: the padding alone is kMaxJsonBytes long, so only the length
    // limit can refuse it.
    const std::string tooLong =
        "{" + std::string(Data_To_Save::kMaxJsonBytes, ' ') + "\"Player_Coins\":\"1\"}";
    // A 1 with 500 zeros and e-1 is 1e499, more than a double can hold. Unlike 1e300 above, it
    // costs the whole record and not just its member.
    const std::string hugeNumber = R"({"Best_Points":1)" + std::string(500, '0') + "e-1}";
    // Either value could be meant, 900 or 2, so a repeated key refuses the text instead of letting
    // one of them win.
    const std::string twice = R"({"Player_Coins":"900","Player_Coins":"2"})";
    for (const std::string& text : {std::string(""), std::string("[]"), std::string("\"record\""),
                                    std::string("{\"Player_Coins\":"), std::string("null"),
                                    tooLong, hugeNumber, twice}) {
        const Data_To_Save::Reading reading = Data_To_Save::FromJson(text);
        EXPECT_FALSE(reading.record.has_value()) << text.substr(0, 60);
        EXPECT_FALSE(reading.error.empty()) << text.substr(0, 60);
    }
}
