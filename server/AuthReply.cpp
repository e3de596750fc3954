/*
 * Builds the JSON that the sign-in endpoints answer with and checks the bodies they receive. Ok
 * and Refuse both send through JsonReply with HTTP status 200, so a client tells them apart by
 * "code". Session nests what User builds, and RefuseUnknownMembers answers through Refuse itself.
 */
#include "server/AuthReply.h"

#include "engine/LogQuote.h"
#include "server/JsonReply.h"

namespace server {

void AuthReply::Ok(httplib::Response& res, Json members) {
    Json body{{"code", 0}};
    // Copied after "code" was set: the ordered JSON keeps "code" first, and a member of that same
    // name would replace the 0.
    for (auto& [name, value] : members.items()) body[name] = value;
    JsonReply::Send(res, 200, body);
}

void AuthReply::Refuse(httplib::Response& res, AuthErrorCode code, const std::string& message) {
    JsonReply::Send(res, 200,
                    Json{{"code", static_cast<int>(code)},
                         {"error", ErrorName(code)},
                         {"message", message}});
}

// The password hash is left out on purpose of this list: whatever is added here reaches the
// client.
AuthReply::Json AuthReply::User(const AuthAccount& account) {
    return Json{{"userId", account.userId},
                {"displayName", account.displayName},
                {"email", account.email},
                {"phoneNumber", account.phoneNumber},
                {"emailVerified", account.emailVerified}};
}

AuthReply::Json AuthReply::Session(const AuthAccount& account, const AuthSessionTokens& tokens) {
    return Json{{"user", User(account)},
                {"idToken", tokens.idToken},
                {"refreshToken", tokens.refreshToken},
                {"expiresIn", tokens.expiresInSeconds}};
}

// The pointer leads into the body, so it is valid only while that body lives unchanged. A missing
// member and one of another type both give nullptr; an empty text does not, so callers test for
// that themselves.
const std::string* AuthReply::Text(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                     : nullptr;
}

std::string AuthReply::ErrorName(AuthErrorCode code) {
    switch (code) {
    case AuthErrorCode::None: return "NONE";
    case AuthErrorCode::EmailAlreadyInUse: return "EMAIL_ALREADY_IN_USE";
    case AuthErrorCode::InvalidEmail: return "INVALID_EMAIL";
    case AuthErrorCode::WrongPassword: return "WRONG_PASSWORD";
    case AuthErrorCode::MissingEmail: return "MISSING_EMAIL";
    case AuthErrorCode::MissingPassword: return "MISSING_PASSWORD";
    case AuthErrorCode::UnverifiedEmail: return "EMAIL_NOT_VERIFIED";
    case AuthErrorCode::EmailChangeNeedsVerification: return "EMAIL_CHANGE_NEEDS_VERIFICATION";
    case AuthErrorCode::Failure: return "FAILURE";
    case AuthErrorCode::UserNotFound: return "USER_NOT_FOUND";
    case AuthErrorCode::TooManyRequests: return "TOO_MANY_REQUESTS";
    case AuthErrorCode::InvalidSession: return "INVALID_SESSION";
    case AuthErrorCode::InvalidVerificationCode: return "INVALID_VERIFICATION_CODE";
    // The name differs from the enumerator: clients see CODE_EXPIRED here, and INVALID_SESSION for
    // a session that has ended.
    case AuthErrorCode::SessionExpired: return "CODE_EXPIRED";
    case AuthErrorCode::WeakPassword: return "WEAK_PASSWORD";
    case AuthErrorCode::InvalidPhoneNumber: return "INVALID_PHONE_NUMBER";
    case AuthErrorCode::MissingVerificationId: return "MISSING_VERIFICATION_ID";
    case AuthErrorCode::InvalidRequest: return "INVALID_REQUEST";
    case AuthErrorCode::NoSignedInUser: return "NO_SIGNED_IN_USER";
    case AuthErrorCode::Superseded: return "SUPERSEDED";
    case AuthErrorCode::PermissionDenied: return "PERMISSION_DENIED";
    case AuthErrorCode::StorageFull: return "STORAGE_FULL";
    case AuthErrorCode::InsufficientBalance: return "INSUFFICIENT_BALANCE";
    case AuthErrorCode::AmountOutOfRange: return "AMOUNT_OUT_OF_RANGE";
    case AuthErrorCode::NotEligible: return "NOT_ELIGIBLE";
    case AuthErrorCode::UnknownGame: return "UNKNOWN_GAME";
    case AuthErrorCode::IllegalMove: return "ILLEGAL_MOVE";
    case AuthErrorCode::ScoreMismatch: return "SCORE_MISMATCH";
    case AuthErrorCode::GameSettled: return "GAME_SETTLED";
    }
    // Reached only by a value outside the cases above; it shares the name of Failure, while Refuse
    // still sends its own number.
    return "FAILURE";
}

bool AuthReply::RefuseUnknownMembers(httplib::Response& res, const nlohmann::json& body,
                                     const std::vector<std::string_view>& members) {
    // On true the reply has been written, so the caller must return without sending another.
    const auto unknown = JsonReply::UnknownMember(body, members);
    if (!unknown) return false;
    // The name comes from the request, so it is quoted before it goes into the message.
    Refuse(res, AuthErrorCode::InvalidRequest,
           "the body has a member " + engine::LogQuote(*unknown) +
               " that this request does not take");
    return true;
}

}  // namespace server
