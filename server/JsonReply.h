#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Result codes in the body of a reply. Success is 0; failures reuse the HTTP numbers they are
// closest to, so one table explains both.
enum class ReplyCode : int {
    Success = 0,
    BadRequest = 400,
    NotSignedIn = 401,
    BadSignature = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    Replayed = 409,
    Stale = 410,
    TooLarge = 413,
    ServerError = 500,
};

// Writing replies and reading request bodies, the same way for every endpoint.
class JsonReply {
public:
    using Json = nlohmann::ordered_json;

    static void Send(httplib::Response& res, int httpStatus, const Json& body);
    // A failure any endpoint can give: {"code", "message", "msg"}. Both message members carry
    // the text, so a caller expecting either envelope finds it.
    static void SendFailure(httplib::Response& res, int httpStatus, ReplyCode code,
                            const std::string& message);
    // The body of such a failure, for replies written without httplib.
    static std::string FailureText(int code, const std::string& message);
    // The request body as a JSON object, or nothing with an HTTP 400 failure already written.
    // An empty body reads as an empty object when `emptyIsObject` is set.
    // A body that repeats a key in one object is refused too: readers disagree on which of the
    // two counts, so a value could pass a check under one and be used under the other.
    static std::optional<nlohmann::json> ReadObject(const httplib::Request& req,
                                                    httplib::Response& res,
                                                    bool emptyIsObject = false);
    // The first key repeated within one object of a JSON text; nothing when none is (or the
    // text is not JSON).
    static std::optional<std::string> RepeatedKey(const std::string& text);
    // The first member of `body` that is not one of `members`; nothing when all are.
    static std::optional<std::string> UnknownMember(const nlohmann::json& body,
                                                    const std::vector<std::string_view>& members);
    // Refuses (HTTP 400) a body with a member not among `members`; true when it did.
    static bool RefuseUnknownMembers(const nlohmann::json& body,
                                     const std::vector<std::string_view>& members,
                                     httplib::Response& res);
};

}  // namespace server
