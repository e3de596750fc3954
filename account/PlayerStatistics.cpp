/*
 * Collects finished games into tallies and stores them as JSON text that is read back strictly.
 * Add feeds each game to the overall tally, to one strength's tally when the opponent is known,
 * and to a short list of recent results. Writing and reading walk the same key tables, so a member
 * added to a table is both written and required. Reading fills a fresh object, checks each tally
 * and then the totals against one another, and on a fault hands back a reason and no statistics.
 */
#include "account/PlayerStatistics.h"

#include <limits>
#include <utility>

#include "account/FinishedGame.h"
#include "engine/LogQuote.h"
#include "services/Json.h"

namespace {

// The position is the index into byLevel_, which Add picks by the numeric value of BotLevel.
// Reordering the names would load one strength's stored figures as another's.
constexpr std::array<const char*, 3> kLevelKeys = {"easy", "medium", "hard"};
constexpr const char* kAllKey = "all";
constexpr const char* kRecentKey = "recent";

// The members of a figure set, in the order they are written: the games', then the rounds'.
template <typename Holder>
struct CountMember {
    const char* key;
    // A pointer to member lets one loop write or read the counts of either struct.
    int32_t Holder::*count;
};
constexpr std::array<CountMember<StatisticsTally>, 5> kGameCounts = {{
    {"games", &StatisticsTally::games},
    {"wins", &StatisticsTally::wins},
    {"losses", &StatisticsTally::losses},
    {"streak", &StatisticsTally::streak},
    {"bestStreak", &StatisticsTally::bestStreak},
}};
constexpr std::array<CountMember<RoundFigures>, 6> kRoundCounts = {{
    {"rounds", &RoundFigures::rounds},
    {"knocks", &RoundFigures::knocks},
    {"gins", &RoundFigures::gins},
    {"bigGins", &RoundFigures::bigGins},
    {"undercutsGiven", &RoundFigures::undercutsGiven},
    {"undercutsTaken", &RoundFigures::undercutsTaken},
}};
constexpr const char* kDeadwoodKey = "deadwood";
// The 1 is the deadwood sum, which is in neither table: 5 + 6 + 1 = 12 members. A new table entry
// raises this number, and objects stored with 12 members are then refused as damaged.
constexpr size_t kTallyMembers = kGameCounts.size() + kRoundCounts.size() + 1;
// The largest whole number a JSON reader of any kind keeps exactly.
constexpr int64_t kMaxExactInteger = (int64_t{1} << 53) - 1;

Json TallyJson(const StatisticsTally& tally) {
    Json object = Json::object();
    for (const auto& member : kGameCounts) object[member.key] = tally.*member.count;
    for (const auto& member : kRoundCounts) object[member.key] = tally.figures.*member.count;
    object[kDeadwoodKey] = tally.figures.deadwood;
    return object;
}

// A whole number from 0 to `largest`, written as an integer (5, not 5.0 or "5").
std::optional<int64_t> WholeCount(const Json& value, int64_t largest) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(largest)) return static_cast<int64_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number >= 0 && number <= largest) return number;
    }
    return std::nullopt;
}

// Reads the stored object strictly; the first fault found ends the reading with its reason.
class StatisticsReader {
public:
    std::string error;

    bool ReadTally(const Json& parent, const char* key, StatisticsTally& tally) {
        const Json* object = FindJsonMember(parent, key);
        if (!object || !object->is_object()) return Fail(Quoted(key) + " is missing or no object");
        // Together with the lookups below, the size rules out extra members: once 12 different
        // names are found among 12 members, no room is left for an unknown one.
        if (object->size() != kTallyMembers)
            return Fail(Quoted(key) + " does not hold exactly the figures of a tally");
        if (!ReadCounts(*object, key, kGameCounts, tally)) return false;
        if (!ReadCounts(*object, key, kRoundCounts, tally.figures)) return false;
        // Deadwood is a 64-bit sum, so its limit is 9007199254740991 rather than the 32-bit limit
        // of the other counts.
        const std::optional<int64_t> deadwood = Count(*object, key, kDeadwoodKey, kMaxExactInteger);
        if (!deadwood) return false;
        tally.figures.deadwood = *deadwood;
        // Comes last because it compares the figures with one another and needs them all filled
        // in.
        if (const auto why = tally.Inconsistency()) return Fail(Quoted(key) + ": " + *why);
        return true;
    }

    bool ReadRecent(const Json& parent, std::deque<PlayerStatistics::RecentGame>& recent) {
        const Json* list = FindJsonMember(parent, kRecentKey);
        if (!list || !list->is_array()) return Fail(Quoted(kRecentKey) + " is missing or no list");
        if (list->size() > PlayerStatistics::kRecentGames)
            return Fail(Quoted(kRecentKey) + " holds more than " +
                        std::to_string(PlayerStatistics::kRecentGames) + " games");
        for (const Json& entry : *list) {
            const Json* won = FindJsonMember(entry, "won");
            const Json* margin = FindJsonMember(entry, "margin");
            // The order of the tests matters: both pointers are checked before they are used, and
            // FitsInt32 sees only integers, since get would throw on a text. Size 2 with both
            // names found leaves no room for a third member.
            if (!entry.is_object() || entry.size() != 2 || !won || !won->is_boolean() || !margin ||
                !margin->is_number_integer() || !FitsInt32(*margin))
                return Fail("an entry of " + Quoted(kRecentKey) + " is no game result (" +
                            engine::LogQuote(Excerpt(entry)) + ")");
            recent.push_back({won->get<bool>(), static_cast<int32_t>(margin->get<int64_t>())});
        }
        return true;
    }

    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    static std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

private:
    template <typename Holder, size_t N>
    bool ReadCounts(const Json& object, const char* tally,
                    const std::array<CountMember<Holder>, N>& members, Holder& holder) {
        for (const CountMember<Holder>& member : members) {
            const std::optional<int64_t> count =
                Count(object, tally, member.key, std::numeric_limits<int32_t>::max());
            if (!count) return false;
            holder.*member.count = static_cast<int32_t>(*count);
        }
        return true;
    }

    std::optional<int64_t> Count(const Json& object, const char* tally, const char* key,
                                 int64_t largest) {
        const Json* value = FindJsonMember(object, key);
        std::optional<int64_t> count = value ? WholeCount(*value, largest) : std::nullopt;
        // An empty result always comes with error set, so callers just return false. The excerpt
        // is added only when the key exists but its value is refused.
        if (!count)
            Fail(Quoted(tally) + " holds no count " + Quoted(key) +
                 (value ? " (" + engine::LogQuote(Excerpt(*value)) + ")" : ""));
        return count;
    }

    static bool FitsInt32(const Json& number) {
        // Unsigned values need their own test: read as int64_t, 18446744073709551615 would turn
        // into -1 and pass as a margin.
        if (number.is_number_unsigned())
            return number.get<uint64_t>() <= std::numeric_limits<int32_t>::max();
        const auto value = number.get<int64_t>();
        return value >= std::numeric_limits<int32_t>::min() &&
               value <= std::numeric_limits<int32_t>::max();
    }

    static std::string Excerpt(const Json& value) {
        constexpr size_t kMaxExcerpt = 60;
        std::string text = WriteJson(value);
        if (text.size() > kMaxExcerpt) text = text.substr(0, kMaxExcerpt) + "...";
        return text;
    }
};

}  // namespace

void PlayerStatistics::Add(const FinishedGame& game) {
    all_.Add(game);
    // A game without an opponent strength counts in all_ and recent_ only, so the three strengths
    // can add up to less than all_.
    if (game.opponent) byLevel_[static_cast<size_t>(*game.opponent)].Add(game);
    recent_.push_back({game.won, game.margin});
    while (recent_.size() > kRecentGames) recent_.pop_front();
}

const StatisticsTally& PlayerStatistics::against(rules::BotLevel level) const {
    return byLevel_[static_cast<size_t>(level)];
}

std::string PlayerStatistics::ToJson() const {
    Json object = Json::object();
    object[kAllKey] = TallyJson(all_);
    for (size_t level = 0; level < kLevelKeys.size(); ++level)
        object[kLevelKeys[level]] = TallyJson(byLevel_[level]);
    // Each entry below is a list of two pairs that start with a text, which the library builds as
    // an object, {"won":true,"margin":25}, and not as a nested array.
    Json recent = Json::array();
    for (const RecentGame& game : recent_)
        recent.push_back({{"won", game.won}, {"margin", game.margin}});
    object[kRecentKey] = std::move(recent);
    return WriteJson(object);
}

PlayerStatistics::Reading PlayerStatistics::FromJson(std::string_view text) {
    JsonParse parsed = ParseJson(text, kMaxJsonBytes, JsonRepeatedKeys::Refused);
    if (parsed.ok()) return FromJsonValue(*parsed.value);
    Reading reading;
    reading.error = "not JSON (" + engine::LogQuote(parsed.error) + ")";
    return reading;
}

PlayerStatistics::Reading PlayerStatistics::FromJsonValue(const Json& value) {
    Reading reading;
    StatisticsReader read;
    PlayerStatistics statistics;
    // Run on the spot, so the first fault can return early while the result is still settled in
    // one place below. A half-filled statistics object never reaches the caller.
    const bool ok = [&] {
        if (!value.is_object()) return read.Fail("not a JSON object");
        if (value.size() != kLevelKeys.size() + 2)
            return read.Fail(
                "it does not hold exactly \"all\", the three strengths and \"recent\"");
        if (!read.ReadTally(value, kAllKey, statistics.all_)) return false;
        // 64 bits wide because three counts that each fit 32 bits can overflow that range when
        // added.
        int64_t gamesByLevel = 0;
        for (size_t level = 0; level < kLevelKeys.size(); ++level) {
            if (!read.ReadTally(value, kLevelKeys[level], statistics.byLevel_[level])) return false;
            gamesByLevel += statistics.byLevel_[level].games;
        }
        // Fewer is allowed, more is not: with 10 games in all, strengths of 4, 3 and 2 pass, while
        // 5, 4 and 2 make 11 and are refused.
        if (gamesByLevel > statistics.all_.games)
            return read.Fail("the strengths hold more games than \"all\"");
        if (!read.ReadRecent(value, statistics.recent_)) return false;
        // Add puts each game in both places, so 3 recent results beside 2 games in all cannot come
        // from it.
        if (static_cast<int64_t>(statistics.recent_.size()) > statistics.all_.games)
            return read.Fail("\"recent\" holds more games than \"all\"");
        return true;
    }();
    if (ok)
        reading.statistics = std::move(statistics);
    else
        reading.error = read.error;
    return reading;
}
