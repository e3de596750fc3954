#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/JsonValue.h"

// The player record kept in the cloud at "Rummy_Data" / user id, always written whole.
//
// Written as one JSON object with these ten keys in this order; a text without value is written
// as "". Read leniently: keys by exact name, others ignored; a missing key (or null) leaves a
// text without value and a number at 0. A value of the wrong type is treated as missing, with a
// log line, except that a number where a text belongs is kept as its text (a balance stored as
// 250 stays "250"). Only a text that is not a JSON object at all fails to read.
struct Data_To_Save {
    std::optional<std::string> Player_Coins;
    std::optional<std::string> Player_Name;
    std::optional<std::string> Phone_Number;
    std::optional<std::string> Email_ID;
    int32_t Player_DP = 0;
    int32_t Total_Game_Played = 0;
    float Total_Deadwood = 0;
    float Best_Deadwood = 0;
    float Total_Points = 0;
    float Best_Points = 0;

    JsonValue ToJsonValue() const;
    std::string ToJson() const;
    // None, with the reason in `error`, when the text is not a JSON object.
    static std::optional<Data_To_Save> FromJson(std::string_view text,
                                                std::string* error = nullptr);

    bool operator==(const Data_To_Save&) const = default;
};
