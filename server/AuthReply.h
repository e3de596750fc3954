#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <vector>
#include <string>
#include <string_view>

#include "server/AuthSessions.h"
#include "server/AuthTables.h"
#include "services/AuthError.h"

namespace server {

// The replies of the sign-in and cloud database endpoints: always a JSON object with "code",
// 0 for success. A refusal the service makes itself (wrong password, e-mail in use, too many
// tries, ...) comes with HTTP status 200, its code from the table of sign-in codes, a name in
// "error" and a reason in "message"; only a request the server cannot read at all gets an
// HTTP error status.
class AuthReply {
public:
    using Json = nlohmann::ordered_json;

    static void Ok(httplib::Response& res, Json members = Json::object());
    static void Refuse(httplib::Response& res, AuthErrorCode code, const std::string& message);
    static Json User(const AuthAccount& account);
    // The user with the tokens of their session.
    static Json Session(const AuthAccount& account, const AuthSessionTokens& tokens);
    // A text member of the body, or nullptr.
    static const std::string* Text(const nlohmann::json& body, const char* name);
    // Refuses (109) a body with a member not among `members`, so that a value sent under a
    // name the endpoint does not read is never taken for something; true when it did.
    static bool RefuseUnknownMembers(httplib::Response& res, const nlohmann::json& body,
                                     const std::vector<std::string_view>& members);
    static std::string ErrorName(AuthErrorCode code);
};

}  // namespace server
