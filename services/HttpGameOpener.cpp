/*
 * Asks the game server to open a game and hands back an opening that is settled later. Open posts
 * the request with the player's token and keeps the opening and its HTTP request together in
 * calls_. Poll moves the transport on and passes each finished pair to Answer, which checks the
 * reply before the opening gets its id, seed and starting side.
 */
#include "services/HttpGameOpener.h"

#include <limits>
#include <utility>

#include "services/BackendReply.h"
#include "services/HttpCurlTransport.h"
#include "services/HttpTransport.h"
#include "services/Json.h"

namespace {

// A game's reply is a few members; anything longer is not one.
constexpr size_t kMaxReplyBytes = 16 * 1024;
// The server's ids are 32 hexadecimal digits; an id is only ever sent back, so any short word
// of hexadecimal digits will do.
constexpr size_t kMaxGameIdLength = 64;

// Accepts 1 to 64 hexadecimal digits in either case: "3fA9" passes, while "3f-9", an empty id and
// one of 65 digits do not.
bool IsGameId(const std::string& id) {
    if (id.empty() || id.size() > kMaxGameIdLength) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

}  // namespace

// Trailing slashes are stripped because Open appends a path that begins with one; a base ending in
// "//" loses both.
HttpGameOpener::HttpGameOpener(std::string baseUrl, IdTokenSource idToken,
                               std::shared_ptr<HttpTransport> transport)
    : baseUrl_(std::move(baseUrl)), idToken_(std::move(idToken)),
      transport_(transport ? std::move(transport) : std::make_shared<HttpCurlTransport>()) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

HttpGameOpener::~HttpGameOpener() = default;

std::shared_ptr<GameOpening> HttpGameOpener::Open(const std::string& bot, bool playerStarts) {
    auto opening = std::make_shared<GameOpening>();
    // The token is fetched anew for each opening, so a changed sign-in takes effect at the next
    // call. A missing source counts as nobody signed in, and nothing is sent.
    const std::string idToken = idToken_ ? idToken_() : "";
    if (idToken.empty()) {
        opening->FailUnreachable("nobody is signed in to open a game");
        return opening;
    }
    const Json body{{"bot", bot}, {"gameType", "Quick"}, {"playerStarts", playerStarts}};
    calls_.push_back({opening, transport_->Send(HttpRequest::Method::Post, baseUrl_ + "/v1/games",
                                                {{"Content-Type", "application/json"},
                                                 {"Authorization", "Bearer " + idToken}},
                                                WriteJson(body))});
    return opening;
}

// Calls are looked at independently, so a later game may be answered while an earlier one still
// waits.
void HttpGameOpener::Poll() {
    transport_->Poll();
    for (auto call = calls_.begin(); call != calls_.end();) {
        if (!call->http->IsDone()) {
            ++call;
            continue;
        }
        // Answer works on references into this entry, so the erase has to follow it; erase returns
        // the next entry to look at.
        Answer(*call->opening, *call->http);
        call = calls_.erase(call);
    }
}

void HttpGameOpener::Answer(GameOpening& opening, const HttpRequest& http) {
    const BackendReply reply = BackendReply::Read(http, kMaxReplyBytes, "the game server");
    if (reply.kind == BackendReply::Kind::Unreachable) {
        opening.FailUnreachable(reply.error);
        return;
    }
    if (reply.kind == BackendReply::Kind::Refused) {
        opening.Refuse(reply.code, reply.error);
        return;
    }
    const Json* id = reply.Member("gameId");
    const Json* seed = reply.Member("seed");
    const Json* starts = reply.Member("playerStarts");
    // The range is tested in 64 bits before the cast to int32_t below, so 2147483647 is accepted
    // and 2147483648 is rejected instead of wrapping. The null test comes first and guards the
    // reads after it.
    const bool seedOk = seed && seed->is_number_integer() && seed->get<int64_t>() >= 0 &&
                        seed->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    // One bad member rejects the whole reply, so an opening never receives an id without a valid
    // seed and starting side.
    if (!id || !id->is_string() || !IsGameId(id->get<std::string>()) || !seedOk || !starts ||
        !starts->is_boolean()) {
        opening.FailUnreachable("the game server's reply names no game of this form");
        return;
    }
    opening.Open(id->get<std::string>(), static_cast<int32_t>(seed->get<int64_t>()),
                 starts->get<bool>());
}
