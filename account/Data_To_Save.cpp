#include "account/Data_To_Save.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "services/JsonReader.h"
#include "services/JsonWriter.h"

namespace {

void WrongType(const char* key, const char* readAs) {
    engine::Log::Error(std::string("Data_To_Save: \"") + key +
                       "\" has a value of the wrong type, read as " + readAs);
}

std::optional<std::string> ReadText(const JsonValue& record, const char* key) {
    const JsonValue* value = record.Find(key);
    if (!value || value->IsNull()) return std::nullopt;
    if (value->IsString()) return value->AsString();
    if (value->IsNumber()) return JsonWriter::Write(*value);
    WrongType(key, "no value");
    return std::nullopt;
}

int32_t ReadInt(const JsonValue& record, const char* key) {
    const JsonValue* value = record.Find(key);
    if (!value || value->IsNull()) return 0;
    const double number = value->AsDouble();
    const bool whole = value->IsInt() || (value->IsNumber() && std::trunc(number) == number);
    if (whole && number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value->AsInt());
    WrongType(key, "0");
    return 0;
}

float ReadFloat(const JsonValue& record, const char* key) {
    const JsonValue* value = record.Find(key);
    if (!value || value->IsNull()) return 0;
    if (value->IsNumber()) {
        const auto number = static_cast<float>(value->AsDouble());
        if (std::isfinite(number)) return number;
    }
    WrongType(key, "0");
    return 0;
}

}  // namespace

JsonValue Data_To_Save::ToJsonValue() const {
    JsonValue record = JsonValue::MakeObject();
    record.Append("Player_Coins", Player_Coins.value_or(""));
    record.Append("Player_Name", Player_Name.value_or(""));
    record.Append("Phone_Number", Phone_Number.value_or(""));
    record.Append("Email_ID", Email_ID.value_or(""));
    record.Append("Player_DP", Player_DP);
    record.Append("Total_Game_Played", Total_Game_Played);
    record.Append("Total_Deadwood", JsonValue::Float(Total_Deadwood));
    record.Append("Best_Deadwood", JsonValue::Float(Best_Deadwood));
    record.Append("Total_Points", JsonValue::Float(Total_Points));
    record.Append("Best_Points", JsonValue::Float(Best_Points));
    return record;
}

std::string Data_To_Save::ToJson() const {
    return JsonWriter::Write(ToJsonValue());
}

std::optional<Data_To_Save> Data_To_Save::FromJson(std::string_view text, std::string* error) {
    JsonParseResult parsed = JsonReader::Parse(text);
    if (!parsed.ok()) {
        if (error) *error = "the record is not JSON: " + parsed.error.Message();
        return std::nullopt;
    }
    const JsonValue& record = *parsed.value;
    if (!record.IsObject()) {
        if (error) *error = "the record is not a JSON object";
        return std::nullopt;
    }
    Data_To_Save data;
    data.Player_Coins = ReadText(record, "Player_Coins");
    data.Player_Name = ReadText(record, "Player_Name");
    data.Phone_Number = ReadText(record, "Phone_Number");
    data.Email_ID = ReadText(record, "Email_ID");
    data.Player_DP = ReadInt(record, "Player_DP");
    data.Total_Game_Played = ReadInt(record, "Total_Game_Played");
    data.Total_Deadwood = ReadFloat(record, "Total_Deadwood");
    data.Best_Deadwood = ReadFloat(record, "Best_Deadwood");
    data.Total_Points = ReadFloat(record, "Total_Points");
    data.Best_Points = ReadFloat(record, "Best_Points");
    return data;
}
