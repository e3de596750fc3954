#include <gtest/gtest.h>

#include <string>

#include "account/Data_To_Save.h"
#include "engine/Log.h"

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
    auto back = Data_To_Save::FromJson(json);
    ASSERT_TRUE(back.has_value());
    record.Phone_Number = "";  // written as an empty text, read back as an empty text
    EXPECT_EQ(*back, record);
}

TEST(Data_To_Save, ReadsLenientlyAndSaysWhatItCouldNotTake) {
    engine::LogCapture log;
    auto record = Data_To_Save::FromJson(
        R"({"Best_Points":8,"Player_Coins":250,"Player_Name":null,"Email_ID":true,)"
        R"("Player_DP":"2","Total_Game_Played":3.0,"Total_Deadwood":1e60,"extra":{"x":1}})");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Player_Coins, "250");  // a number where a text belongs keeps its value
    EXPECT_FALSE(record->Player_Name.has_value());
    EXPECT_FALSE(record->Phone_Number.has_value());
    EXPECT_FALSE(record->Email_ID.has_value());
    EXPECT_EQ(record->Player_DP, 0);
    EXPECT_EQ(record->Total_Game_Played, 3);
    EXPECT_EQ(record->Total_Deadwood, 0.0f);  // too large for a float
    EXPECT_EQ(record->Best_Points, 8.0f);
    EXPECT_EQ(log.Count("has a value of the wrong type"), 3);
    EXPECT_TRUE(log.Contains("\"Player_DP\""));
}

TEST(Data_To_Save, TextThatIsNoObjectIsNoRecord) {
    for (const char* text : {"", "[]", "\"record\"", "{\"Player_Coins\":", "null"}) {
        std::string error;
        EXPECT_FALSE(Data_To_Save::FromJson(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
