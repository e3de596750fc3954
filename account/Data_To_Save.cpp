#include "account/Data_To_Save.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "account/CoinText.h"
#include "engine/LogQuote.h"
#include "services/Json.h"

namespace {

constexpr std::array<const char*, 10> kKeys = {
    "Player_Coins", "Player_Name",       "Phone_Number",   "Email_ID",     "Player_DP",
    "Total_Game_Played", "Total_Deadwood", "Best_Deadwood", "Total_Points", "Best_Points"};

// Below this a double rounds to a finite float: the largest float plus half its step. The text
// of the largest float ("3.4028235e+38") reads as a double just above the float itself.
const double kFloatRoundingLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

// Reads the fields of one stored object and writes down each one not taken as stored.
class FieldReader {
public:
    FieldReader(const Json& record, Data_To_Save::Reading& reading)
        : record_(record), reading_(reading) {}

    std::optional<std::string> Text(const char* key) {
        const Json* value = Find(key);
        if (!value) return std::nullopt;
        if (value->is_string()) return value->get<std::string>();
        if (value->is_number()) return NumberText(*value);
        Refuse(key, *value, "no value");
        return std::nullopt;
    }

    // A number kept as a text, in its shortest form: a balance stored as 250.0 reads as "250",
    // which the whole-coin view of the wallet takes.
    static std::string NumberText(const Json& number) {
        if (!number.is_number_float()) return WriteJson(number);
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number.get<double>());
        return ec == std::errc() ? std::string(buffer, end) : WriteJson(number);
    }

    // A count or an index: whole, 0 or more, within 32 bits.
    int32_t Count(const char* key) {
        const Json* value = Find(key);
        if (!value) return 0;
        if (const auto count = AsCount(*value)) return *count;
        Refuse(key, *value, "0");
        return 0;
    }

    float Float(const char* key) {
        const Json* value = Find(key);
        if (!value) return 0;
        if (value->is_number()) {
            const double number = value->get<double>();
            if (std::fabs(number) < kFloatRoundingLimit) return static_cast<float>(number);
        }
        Refuse(key, *value, "0");
        return 0;
    }

private:
    // The value, or nullptr when the key is missing or null.
    const Json* Find(const char* key) {
        const Json* value = FindJsonMember(record_, key);
        if (value && !value->is_null()) return value;
        reading_.missing.emplace_back(key);
        return nullptr;
    }

    void Refuse(const char* key, const Json& value, const char* readAs) {
        reading_.dropped.push_back(std::string("\"") + key + "\" holds " + Kind(value) + " " +
                         engine::LogQuote(Excerpt(value)) + ", read as " + readAs);
    }

    static std::optional<int32_t> AsCount(const Json& value) {
        constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
        if (value.is_number_unsigned()) {
            const auto number = value.get<uint64_t>();
            if (number <= static_cast<uint64_t>(kMax)) return static_cast<int32_t>(number);
        } else if (value.is_number_integer()) {
            const auto number = value.get<int64_t>();
            if (number >= 0 && number <= kMax) return static_cast<int32_t>(number);
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            if (std::trunc(number) == number && number >= 0 && number <= static_cast<double>(kMax))
                return static_cast<int32_t>(number);
        }
        return std::nullopt;
    }

    static std::string Kind(const Json& value) {
        if (value.is_number()) return "a number out of range";
        return std::string("a value of the wrong type (") + value.type_name() + ")";
    }

    // Enough of the value to recognise it in the log: a text as it is, the rest as JSON.
    static std::string Excerpt(const Json& value) {
        constexpr size_t kMaxExcerpt = 60;
        std::string text = value.is_string() ? value.get<std::string>() : WriteJson(value);
        if (text.size() > kMaxExcerpt) text = text.substr(0, kMaxExcerpt) + "...";
        return text;
    }

    const Json& record_;
    Data_To_Save::Reading& reading_;
};

void NoteUnknownKeys(const Json& record, std::vector<std::string>& dropped) {
    for (const auto& [key, value] : record.items()) {
        bool known = false;
        for (const char* name : kKeys) known = known || key == name;
        if (!known) dropped.push_back("the key " + engine::LogQuote(key) + " is not one of the record");
    }
}

void AppendMember(std::string& out, const char* key, const std::string& valueText) {
    out += out.empty() ? "{" : ",";
    out += QuoteJson(key);
    out += ':';
    out += valueText;
}

}  // namespace

// Written by hand rather than through Json::dump: dump would write a float as the double it
// widens to ("0.10000000149011612") and whole floats with ".0", where stored records hold the
// float's own shortest text ("0.1", "70").
std::string Data_To_Save::ToJson() const {
    std::string out;
    AppendMember(out, "Player_Coins", QuoteJson(Player_Coins.value_or("")));
    AppendMember(out, "Player_Name", QuoteJson(Player_Name.value_or("")));
    AppendMember(out, "Phone_Number", QuoteJson(Phone_Number.value_or("")));
    AppendMember(out, "Email_ID", QuoteJson(Email_ID.value_or("")));
    AppendMember(out, "Player_DP", std::to_string(Player_DP));
    AppendMember(out, "Total_Game_Played", std::to_string(Total_Game_Played));
    AppendMember(out, "Total_Deadwood", JsonFloatText(Total_Deadwood));
    AppendMember(out, "Best_Deadwood", JsonFloatText(Best_Deadwood));
    AppendMember(out, "Total_Points", JsonFloatText(Total_Points));
    AppendMember(out, "Best_Points", JsonFloatText(Best_Points));
    return out + "}";
}

Data_To_Save::Reading Data_To_Save::FromJson(std::string_view text) {
    JsonParse parsed = ParseJson(text, kMaxJsonBytes, JsonRepeatedKeys::Refused);
    if (parsed.ok()) return FromJsonValue(*parsed.value);
    Reading reading;
    reading.error = "the record is not JSON (" + engine::LogQuote(parsed.error) + ")";
    return reading;
}

Data_To_Save::Reading Data_To_Save::FromJsonValue(const Json& value) {
    Reading reading;
    if (!value.is_object()) {
        reading.error = "the record is not a JSON object";
        return reading;
    }
    FieldReader read(value, reading);
    Data_To_Save& data = reading.record.emplace();
    data.Player_Coins = read.Text("Player_Coins");
    // A balance is whole coins; "abc", "NaN", "1e308" or "210.5" is no balance to go on with.
    // An empty text is how a record without a balance is written.
    if (data.Player_Coins && data.Player_Coins->empty()) data.Player_Coins.reset();
    if (data.Player_Coins && !CoinText::ParseWhole(*data.Player_Coins)) {
        reading.dropped.push_back("\"Player_Coins\" holds " + engine::LogQuote(*data.Player_Coins) +
                                  ", not a whole number of coins in range, read as none");
        data.Player_Coins.reset();
    }
    data.Player_Name = read.Text("Player_Name");
    data.Phone_Number = read.Text("Phone_Number");
    data.Email_ID = read.Text("Email_ID");
    data.Player_DP = read.Count("Player_DP");
    data.Total_Game_Played = read.Count("Total_Game_Played");
    data.Total_Deadwood = read.Float("Total_Deadwood");
    data.Best_Deadwood = read.Float("Best_Deadwood");
    data.Total_Points = read.Float("Total_Points");
    data.Best_Points = read.Float("Best_Points");
    NoteUnknownKeys(value, reading.dropped);
    return reading;
}
