/*
 * Carries the merchant token from reply text to store: the body is parsed and read into a record,
 * its token goes to UserAuthor, and Tell passes the outcome to the callbacks of UserManager, if
 * there is one.
 */
#include "backend/GetUserInfoInterface.h"

#include "backend/LenientJson.h"
#include "backend/GetTokenRespond.h"
#include "backend/UserAuthor.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"

namespace {
void Tell(bool stored, const std::string& problem) {
    if (UserManager* users = engine::Singleton<UserManager>::Instance())
        users->OnTokenAnswerCB.Invoke(stored, problem);
}
}  // namespace

void GetUserInfoInterface::Success(const std::string& result) {
    const Json reply = lenient::ParseReply(result);
    // A body that is no JSON arrives here as null, which gives an empty token and so ends in the
    // error branch below.
    const GetTokenRespond token = GetTokenRespond::FromJson(reply);
    UserAuthor* author = engine::Singleton<UserAuthor>::Instance();
    if (!author) return;
    if (token.access_token.empty()) {
        engine::Log::Error(
            "GetUserInfoInterface: the merchant token reply has no access_token; the stored "
            "token is kept");
        Tell(false, "the merchant token reply has no access_token");
        return;
    }
    // Stored before Tell runs, so a callback that reads the token already gets the new one.
    author->SetAuthorizationValue(token.access_token);
    // Logs the name of the store entry, not the token.
    engine::Log::Info("Success GetauthorizationKey!" + author->authorizationKey);
    Tell(true, "");
}

void GetUserInfoInterface::Fail(const Json&) {}

void GetUserInfoInterface::UnknowError(const std::string& errorMsg) {
    engine::Log::Error("GetUserInfoInterface UnknowError=" + engine::LogQuote(errorMsg));
    Tell(false, errorMsg);
}
