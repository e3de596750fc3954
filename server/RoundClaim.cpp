/*
 * Reads the JSON of a played round into a RoundClaim, checking its form only; whether the moves
 * are legal or the game exists is decided later by RoundVerifier. Read takes the members of the
 * round and passes each element of "moves" to ReadMove. Both return a variant whose string
 * alternative is the refusal's message, and the first problem found ends the reading.
 */
#include "server/RoundClaim.h"

#include <array>

namespace server {

namespace {

using Json = nlohmann::json;

constexpr std::array kMoveKinds = {rules::MoveKind::Pass,     rules::MoveKind::TakeDiscard,
                                   rules::MoveKind::TakeStock, rules::MoveKind::Discard,
                                   rules::MoveKind::Knock,    rules::MoveKind::Gin,
                                   rules::MoveKind::BigGin};

// Compares against rules::MoveName, so the accepted spellings are the rules' own. A kind that is
// not in kMoveKinds cannot be named in a claim.
std::optional<rules::MoveKind> MoveKindNamed(const std::string& name) {
    for (rules::MoveKind kind : kMoveKinds)
        if (name == rules::MoveName(kind)) return kind;
    return std::nullopt;
}

// One move: {"seat":"human"|"bot","action":NAME,"card":"QS","timedOut":true}; "card" is
// needed for a discard and checked when given with any other move.
std::variant<rules::RecordedMove, std::string> ReadMove(const Json& json) {
    if (!json.is_object()) return "a move is an object";
    // Unknown members are refused rather than skipped, so a misspelt "timedout" is reported
    // instead of silently leaving the flag at its default.
    for (const auto& [name, value] : json.items())
        if (name != "seat" && name != "action" && name != "card" && name != "timedOut")
            return "the member \"" + name + "\" is not one of a move's";
    rules::RecordedMove recorded;
    const auto seat = json.find("seat");
    // Comparing a JSON value with a string is simply false for a number or null, so no type check
    // is needed here. The action below needs one, because get<std::string>() throws on other
    // types.
    const bool human = seat != json.end() && *seat == "human";
    if (!human && !(seat != json.end() && *seat == "bot"))
        return "a move's \"seat\" is human or bot";
    recorded.move.seat = human ? rules::Seat::Human : rules::Seat::Opponent;
    const auto action = json.find("action");
    const auto kind = action != json.end() && action->is_string()
                          ? MoveKindNamed(action->get<std::string>())
                          : std::nullopt;
    if (!kind) return "a move's \"action\" is one of pass, take_discard, take_stock, discard, "
                      "knock, gin, big_gin";
    recorded.move.kind = *kind;
    if (const auto card = json.find("card"); card != json.end()) {
        // A card that is not text and a text that is no card code both end up empty here and share
        // one refusal.
        recorded.card = card->is_string() ? rules::ParseFaceCode(card->get<std::string>())
                                          : std::nullopt;
        if (!recorded.card) return "a move's \"card\" is a card code such as \"QS\"";
        // Only a discard chooses its card; with any other move it is what the move showed.
        if (*kind == rules::MoveKind::Discard) recorded.move.card = *recorded.card;
    } else if (*kind == rules::MoveKind::Discard) {
        return "a discard names its \"card\"";
    }
    if (const auto timedOut = json.find("timedOut"); timedOut != json.end()) {
        if (!timedOut->is_boolean()) return "a move's \"timedOut\" is true or false";
        recorded.timedOut = timedOut->get<bool>();
    }
    return recorded;
}

}  // namespace

std::variant<std::optional<RoundClaim>, std::string> RoundClaim::Read(const Json& round) {
    const auto gameId = round.find("gameId");
    // A round without a game id is no error: the result holds an empty optional, which callers
    // must tell apart from the string of a refusal.
    if (gameId == round.end()) return std::optional<RoundClaim>();
    RoundClaim claim;
    if (!gameId->is_string()) return "\"gameId\" is text";
    claim.gameId = gameId->get<std::string>();
    const auto gameType = round.find("gameType");
    const auto moves = round.find("moves");
    if (gameType == round.end() || !gameType->is_string() || moves == round.end() ||
        !moves->is_array())
        return "a round of a game holds its \"gameType\" and its \"moves\"";
    claim.gameType = gameType->get<std::string>();
    if (const auto seed = round.find("seed"); seed != round.end()) {
        // The test is on the JSON type, so 5.0 is refused although its value is whole.
        if (!seed->is_number_integer()) return "\"seed\" is a whole number";
        claim.seed = seed->get<std::int64_t>();
    }
    claim.moves.reserve(moves->size());
    for (const Json& json : *moves) {
        auto move = ReadMove(json);
        // The size is the count of moves already accepted, which is the zero-based index of the
        // bad one: if the third move is malformed, the message starts with "move 2: ".
        if (auto* refusal = std::get_if<std::string>(&move))
            return "move " + std::to_string(claim.moves.size()) + ": " + *refusal;
        claim.moves.push_back(std::get<rules::RecordedMove>(move));
    }
    return std::optional<RoundClaim>(std::move(claim));
}

}  // namespace server
