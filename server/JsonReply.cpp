/*
 * Turns JSON values into HTTP replies and request bodies into JSON objects. A handler asks
 * ReadObject for the body; when nothing comes back, the failure is already written to the response
 * and the handler just returns. Finding a key repeated inside one object takes a second pass over
 * the raw text. The functions share no state, so their results travel in the return value and the
 * response passed in.
 */
#include "server/JsonReply.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/LogQuote.h"

namespace server {

void JsonReply::Send(httplib::Response& res, int httpStatus, const Json& body) {
    res.status = httpStatus;
    // Replace: invalid UTF-8 from a request echoed in a message must not make dump() throw.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void JsonReply::SendFailure(httplib::Response& res, int httpStatus, ReplyCode code,
                            const std::string& message) {
    res.status = httpStatus;
    res.set_content(FailureText(static_cast<int>(code), message),
                    "application/json; charset=utf-8");
}

std::string JsonReply::FailureText(int code, const std::string& message) {
    return Json{{"code", code}, {"message", message}, {"msg", message}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The checks go from syntax to shape to repeated keys, and the first that fails writes the reply.
std::optional<nlohmann::json> JsonReply::ReadObject(const httplib::Request& req,
                                                    httplib::Response& res, bool emptyIsObject) {
    // Without `emptyIsObject` an empty body goes on to the parser, which rejects it, so it gets
    // the 400 for invalid JSON.
    if (req.body.empty() && emptyIsObject) return nlohmann::json::object();
    auto parsed = nlohmann::json::parse(req.body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        SendFailure(res, 400, ReplyCode::BadRequest, "the body is not valid JSON");
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        SendFailure(res, 400, ReplyCode::BadRequest, "the body must be a JSON object");
        return std::nullopt;
    }
    // The parsed value holds one value per key and can't show a repeat, so the raw text is read
    // again.
    if (const auto repeated = RepeatedKey(req.body)) {
        SendFailure(res, 400, ReplyCode::BadRequest,
                    "the body repeats the member " + engine::LogQuote(*repeated));
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> JsonReply::RepeatedKey(const std::string& text) {
    // One set of keys for each object still open, innermost last. In {"a":1,"b":{"a":2}} the inner
    // "a" goes into a set of its own and is no repeat; in {"a":1,"a":2} the second insert fails
    // and "a" is returned.
    std::vector<std::set<std::string>> open;
    std::optional<std::string> repeated;
    const nlohmann::json::parser_callback_t watch = [&](int, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) open.emplace_back();
        if (event == Event::object_end && !open.empty()) open.pop_back();
        if (event == Event::key && !open.empty() && !repeated &&
            !open.back().insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        return !repeated;  // nothing more is kept once one is found
    };
    [[maybe_unused]] const auto read = nlohmann::json::parse(text, watch, /*allow_exceptions=*/false);
    return repeated;
}

std::optional<std::string> JsonReply::UnknownMember(
    const nlohmann::json& body, const std::vector<std::string_view>& members) {
    // nlohmann::json sorts its members, so this finds the first unknown one by name, not by place
    // in the body.
    for (const auto& [name, value] : body.items())
        if (std::find(members.begin(), members.end(), name) == members.end()) return name;
    return std::nullopt;
}

// After true the reply is already written, so the caller must return without writing another.
bool JsonReply::RefuseUnknownMembers(const nlohmann::json& body,
                                     const std::vector<std::string_view>& members,
                                     httplib::Response& res) {
    const auto unknown = UnknownMember(body, members);
    if (!unknown) return false;
    SendFailure(res, 400, ReplyCode::BadRequest,
                "the body has a member " + engine::LogQuote(*unknown) +
                    " that this request does not take");
    return true;
}

}  // namespace server
