#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player record kept in the cloud at "Rummy_Data" / user id, always written whole.
//
// Written as one JSON object with these ten keys in this order; a text without value is written
// as "", a float with the shortest text that reads back as it (0.1, 12.5, 70).
//
// Read leniently: keys by exact name. A missing key (or null) leaves a text without value and a
// number at 0; so does a value of the wrong type or out of range (a count that is negative,
// not whole or beyond 32 bits, a float beyond the float range), except that a number where a
// text belongs is kept as its text (a balance stored as 250 stays "250"). The reading names
// every missing key, and every value it could not take and every key that is not one of the
// ten: those the next save would not write back. Only a text that is not a JSON object (or is
// longer than kMaxJsonBytes, or repeats a key) fails to read.
struct Data_To_Save {
    // A record is a few hundred bytes; a longer text is no record.
    static constexpr size_t kMaxJsonBytes = 64 * 1024;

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

    struct Reading;

    std::string ToJson() const;
    static Reading FromJson(std::string_view text);
    static Reading FromJsonValue(const nlohmann::ordered_json& value);

    bool operator==(const Data_To_Save&) const = default;
};

struct Data_To_Save::Reading {
    // None when the text is no record; `error` says why.
    std::optional<Data_To_Save> record;
    std::string error;
    // The keys of the record that were missing or null.
    std::vector<std::string> missing;
    // One note per stored value that the record does not hold ("\"Player_DP\" holds a number
    // out of range \"-1\", read as 0"); outside text in them is quoted for the log.
    std::vector<std::string> dropped;
};
