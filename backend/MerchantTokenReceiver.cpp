/*
 * Turns the answer to the token request into a stored token and a word to UserManager. Success
 * parses the body, then either stores the token through UserAuthor or gives a reason, and each of
 * its paths ends in one Tell; Unanswered logs and passes the transport's text on the same way.
 */
#include "backend/MerchantTokenReceiver.h"

#include "backend/LenientJson.h"
#include "backend/MerchantTokenReply.h"
#include "backend/UserAuthor.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"

void MerchantTokenReceiver::Tell(bool stored, const std::string& problem) const {
    if (users_) users_->OnTokenAnswerCB.Invoke(stored, problem);
}

void MerchantTokenReceiver::Success(const std::string& result) {
    const Json reply = lenient::ParseReply(result);
    const MerchantTokenReply token = MerchantTokenReply::FromJson(reply);
    UserAuthor* author = author_;
    if (!author) {
        Tell(false, "there is no token keeper");
        return;
    }
    // Also taken for a body that is no JSON: ParseReply then gives null, and FromJson leaves the
    // field at its empty default.
    if (token.access_token.empty()) {
        engine::Log::Error(
            "GetUserInfoInterface: the merchant token reply has no access_token; the stored "
            "token is kept");
        Tell(false, "the merchant token reply has no access_token");
        return;
    }
    author->SetAuthorizationValue(token.access_token);
    engine::Log::Info("Success GetauthorizationKey!" + author->authorizationKey);
    Tell(true, "");
}

void MerchantTokenReceiver::Fail(const Json&) {}

void MerchantTokenReceiver::Unanswered(const std::string& errorMsg) {
    engine::Log::Error("GetUserInfoInterface UnknowError=" + engine::LogQuote(errorMsg));
    Tell(false, errorMsg);
}
