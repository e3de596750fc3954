#include "server/MerchantAuthService.h"

#include <optional>

#include "server/Crypto.h"
#include "server/JsonReply.h"
#include "server/QueryString.h"
#include "server/ServerRouter.h"

namespace server {

namespace {

using Json = JsonReply::Json;

Json TokenJson(const IssuedTokens& issued) {
    return Json{{"access_token", issued.accessToken},
                {"token_type", "Bearer"},
                {"expires_in", issued.expiresInSeconds},
                {"refresh_token", issued.refreshToken}};
}

const std::string* TextMember(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                     : nullptr;
}

}  // namespace

void MerchantAuthService::Mount(ServerRouter& router) {
    router.Post("/v1/auth/merchant/token", "/v1/auth/merchant/token",
                [this](const auto& req, auto& res) { IssueToken(req, res); });
    router.Post("/app-api/member/auth/refresh-token", "/app-api/member/auth/refresh-token",
                [this](const auto& req, auto& res) { RefreshToken(req, res); });
}

// The reply is the bare token record, no envelope, and the game takes any well-formed reply for
// a token: wrong credentials are therefore an HTTP failure, which it keeps apart.
void MerchantAuthService::IssueToken(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body || JsonReply::RefuseUnknownMembers(*body, {"app_id", "app_key"}, res)) return;
    const std::string* appId = TextMember(*body, "app_id");
    const std::string* appKey = TextMember(*body, "app_key");
    if (appId == nullptr || appKey == nullptr) {
        JsonReply::SendFailure(res, 400, ReplyCode::BadRequest,
                               "app_id and app_key are required, as text");
        return;
    }
    // Both compared in full whatever the first says, so timing tells nothing of either.
    const bool idMatches = crypto::ConstantTimeEquals(*appId, context_.options.appId);
    const bool keyMatches = crypto::ConstantTimeEquals(*appKey, context_.options.appKey);
    if (!idMatches || !keyMatches) {
        JsonReply::SendFailure(res, 401, ReplyCode::NotSignedIn, "wrong app_id or app_key");
        return;
    }
    // The random draw and digests happen before the transaction: only the inserts wait for the
    // store's writer.
    const MerchantTokens::Drawn drawn = context_.tokens.Draw();
    context_.store.InTransaction([&](StoreTransaction& tx) {
        context_.tokens.Keep(tx.Tokens(), drawn, context_.NowMs());
    });
    JsonReply::Send(res, 200, TokenJson(drawn.issued));
}

// The access token sent along may have run out (that is why one refreshes): only the refresh
// token is checked. An unknown one is code 400, which sends the game to its sign-in.
void MerchantAuthService::RefreshToken(const httplib::Request& req, httplib::Response& res) {
    QueryString::Parameters query;
    std::string error;
    if (!QueryString::Parse(req.target, query, error)) {
        JsonReply::SendFailure(res, 400, ReplyCode::BadRequest, error);
        return;
    }
    if (!JsonReply::ReadObject(req, res, /*emptyIsObject=*/true)) return;
    const std::string* refreshToken = QueryString::Find(query, "refreshToken");
    std::optional<IssuedTokens> issued;
    if (refreshToken != nullptr) {
        context_.store.InTransaction([&](StoreTransaction& tx) {
            issued = context_.tokens.Refresh(tx.Tokens(), *refreshToken, context_.NowMs());
        });
    }
    if (!issued) {
        JsonReply::Send(res, 200,
                        Json{{"code", static_cast<int>(ReplyCode::BadRequest)},
                             {"data", nullptr},
                             {"msg", "the refresh token is unknown or has expired"}});
        return;
    }
    JsonReply::Send(res, 200, Json{{"code", 0}, {"data", TokenJson(*issued)}, {"msg", ""}});
}

}  // namespace server
