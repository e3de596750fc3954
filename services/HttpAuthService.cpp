/*
 * Turns sign-in operations into HTTP POSTs and their JSON replies into Finish calls on the waiting
 * request. The Begin methods queue calls through Send(), and CollectFinished() later runs one of
 * the two handlers stored with each call. Operations that need an ID token go through
 * WithIdToken(), which falls back on Renew() when the token is missing or due. SessionFrom() sets
 * idTokenDue_, the time that both WithIdToken() and the per-frame renewal go by. Remember() and
 * Restore() carry the user and refresh token from one run to the next.
 */
#include "services/HttpAuthService.h"

#include <utility>

#include "engine/Log.h"
#include "services/HttpCurlTransport.h"
#include "services/HttpTransport.h"
#include "services/SecretStore.h"

namespace {

// Renewed this long before the server would refuse it.
constexpr double kRenewMarginSeconds = 60;
constexpr double kRetrySeconds = 30;

// A missing member and one of another type both read as empty text, so callers test for emptiness
// and a reply of the wrong shape throws nothing here.
std::string TextOf(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

}  // namespace

HttpAuthService::HttpAuthService(Options options) : options_(std::move(options)) {
    if (!options_.transport) options_.transport = std::make_shared<HttpCurlTransport>();
    while (!options_.baseUrl.empty() && options_.baseUrl.back() == '/') options_.baseUrl.pop_back();
    // Comes last because it reads the store and its key from options_.
    Restore();
}

HttpAuthService::~HttpAuthService() = default;

// Anything but an object gives an empty user, which Restore() recognises by its empty userId.
AuthUser HttpAuthService::UserFrom(const Json& user) {
    AuthUser parsed;
    if (!user.is_object()) return parsed;
    parsed.userId = TextOf(user, "userId");
    parsed.displayName = TextOf(user, "displayName");
    parsed.email = TextOf(user, "email");
    parsed.phoneNumber = TextOf(user, "phoneNumber");
    const auto verified = user.find("emailVerified");
    parsed.isEmailVerified = verified != user.end() && verified->is_boolean() && verified->get<bool>();
    return parsed;
}

// Does more than convert: it also moves idTokenDue_. With now() at 100 and expiresIn 3600, the
// token is due at 100 + 3600 - 60 = 3640. A missing expiresIn counts as 0 seconds, so the token is
// due already.
IAuthService::Session HttpAuthService::SessionFrom(const Json& reply) {
    const auto expires = reply.find("expiresIn");
    const double seconds =
        expires != reply.end() && expires->is_number() ? expires->get<double>() : 0;
    idTokenDue_ = now() + seconds - kRenewMarginSeconds;
    // value() throws on anything but an object; ErrorOf() has turned such replies away before a
    // handler gets here.
    return {std::make_shared<AuthUser>(UserFrom(reply.value("user", Json::object()))),
            TextOf(reply, "idToken"), TextOf(reply, "refreshToken")};
}

// Success comes back through the same type: an Auth error with code None. A failed transfer or an
// unreadable reply gives Other, whose code is None too, so callers must test isAuthError as well.
AuthError HttpAuthService::ErrorOf(const HttpRequest& request, const Json& reply) {
    if (request.failed()) return AuthError::Other(request.error());
    if (!reply.is_object() || !reply.contains("code") || !reply["code"].is_number_integer())
        return AuthError::Other("the sign-in service's reply could not be read");
    // The server's number is taken over as it is: 12 becomes WrongPassword, and a number the enum
    // does not list keeps its value.
    return AuthError::Auth(static_cast<AuthErrorCode>(reply["code"].get<int>()),
                           TextOf(reply, "message"));
}

// Returns before there is an answer. The handlers wait in calls_ until CollectFinished() finds the
// request done, so what they capture must live until then; the Begin methods capture the
// AuthRequest by shared_ptr for that reason.
void HttpAuthService::Send(HttpRequest::Method method, const std::string& path, const Json& body,
                           const std::string& idToken, OnOk ok, OnFail fail) {
    std::vector<HttpRequest::Header> headers{{"Content-Type", "application/json"}};
    if (!idToken.empty()) headers.emplace_back("Authorization", "Bearer " + idToken);
    auto request = options_.transport->Send(method, options_.baseUrl + path, std::move(headers),
                                            method == HttpRequest::Method::Post ? body.dump() : "");
    calls_.push_back({std::move(request), std::move(ok), std::move(fail)});
}

void HttpAuthService::CollectFinished() {
    options_.transport->Poll();
    std::vector<Call> done;
    // Finished calls leave calls_ before any handler runs, because a handler may call Send() and
    // so add to calls_ while it is being walked.
    std::erase_if(calls_, [&done](Call& call) {
        if (!call.request->IsDone()) return false;
        done.push_back(std::move(call));
        return true;
    });
    for (Call& call : done) {
        Json reply;
        if (!call.request->failed())
            reply = Json::parse(call.request->responseBody(), nullptr, false);
        const AuthError error = ErrorOf(*call.request, reply);
        if (error.isAuthError && error.code == AuthErrorCode::None)
            call.ok(reply);
        else
            call.fail(error);
    }
    // A negative due time marks a restored session, which waits for its first use instead of being
    // renewed here. Without the renewing_ test, every frame during a renewal would add another
    // waiter.
    if (session() && idTokenDue_ >= 0 && now() >= idTokenDue_ && !renewing_)
        Renew(session()->user, [](const Json&) {}, [](const AuthError& error) {
            engine::Log::Error("Renewing the sign-in failed: " + error.message);
        });
}

// Queues the caller first and then decides whether to send, so callers that arrive while a renewal
// is under way share its reply and the refresh token is not sent twice.
void HttpAuthService::Renew(const std::shared_ptr<AuthUser>& user, OnOk then, OnFail fail) {
    renewWaiters_.emplace_back(std::move(then), std::move(fail));
    if (renewing_) return;
    // Compares the user objects, not their ids: a later sign-in to the same account has a new
    // object and counts as another session.
    if (!session() || session()->user != user) {
        // The list is moved out before the callbacks run, since one of them may call Renew() again
        // and add to renewWaiters_.
        auto waiters = std::move(renewWaiters_);
        for (auto& waiter : waiters)
            waiter.second(AuthError::Auth(AuthErrorCode::NoSignedInUser, "not signed in"));
        return;
    }
    renewing_ = true;
    // Called with exactly one of the two pointers set; which one it is picks the callback for all
    // the waiters.
    const auto finish = [this](const Json* reply, const AuthError* error) {
        // Cleared before the waiters run, so that one of them can start a new renewal instead of
        // queueing behind a finished one.
        renewing_ = false;
        // Not again at every frame while the server cannot be reached.
        if (error && idTokenDue_ >= 0) idTokenDue_ = now() + kRetrySeconds;
        auto waiters = std::move(renewWaiters_);
        for (auto& waiter : waiters) {
            if (reply)
                waiter.first(*reply);
            else
                waiter.second(*error);
        }
    };
    // Sent without an ID token, as the refresh token in the body identifies the session and the
    // old ID token may have run out.
    Send(HttpRequest::Method::Post, "/v1/identity/token",
         {{"refreshToken", session()->refreshToken}}, "",
         [this, user, finish](const Json& reply) {
             // A session replaced meanwhile keeps its own tokens.
             if (session() && session()->user == user) {
                 // The new attributes are copied into the existing AuthUser. Putting a new object
                 // in its place would break the pointer comparisons that tie pending work to this
                 // session.
                 Session renewed = SessionFrom(reply);
                 *user = *renewed.user;
                 UpdateTokens(renewed.idToken, renewed.refreshToken);
             }
             // Runs whether or not the session was replaced, since renewing_ must be cleared and
             // the waiters answered.
             finish(&reply, nullptr);
         },
         [finish](const AuthError& error) { finish(nullptr, &error); });
}

void HttpAuthService::WithIdToken(const std::shared_ptr<AuthUser>& user, WithToken then,
                                  OnFail fail) {
    // All the conditions must hold to use the token at hand; the due time already includes the
    // margin, so a token in its last minute is renewed first.
    if (session() && session()->user == user && !session()->idToken.empty() && idTokenDue_ >= 0 &&
        now() < idTokenDue_) {
        // Runs inside this call, so `then` can be over before WithIdToken() returns; after a
        // renewal it runs from CollectFinished() instead.
        then(session()->idToken);
        return;
    }
    Renew(user, [this, then](const Json&) { then(session() ? session()->idToken : ""); },
          std::move(fail));
}

// Looks at the address alone and sends nothing, so Available does not mean that the server
// answers. rfind with position 0 matches only at the start of the text.
void HttpAuthService::BeginDependencyCheck(std::shared_ptr<AuthRequest> request) {
    const std::string& url = options_.baseUrl;
    const bool usable = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    FinishDependencyCheck(request, usable ? AuthDependencyStatus::Available
                                          : AuthDependencyStatus::UnavailableInvalidSettings);
}

void HttpAuthService::BeginSignIn(std::shared_ptr<AuthRequest> request, std::string email,
                                  std::string password) {
    Send(HttpRequest::Method::Post, "/v1/identity/sign-in",
         {{"email", email}, {"password", password}}, "",
         [this, request](const Json& reply) { FinishSignIn(request, SessionFrom(reply)); },
         [this, request](const AuthError& error) { FinishError(request, error); });
}

// The reply is read as a session, so a new account is signed in at once.
void HttpAuthService::BeginCreateUser(std::shared_ptr<AuthRequest> request, std::string email,
                                      std::string password) {
    Send(HttpRequest::Method::Post, "/v1/identity/accounts",
         {{"email", email}, {"password", password}}, "",
         [this, request](const Json& reply) { FinishSignIn(request, SessionFrom(reply)); },
         [this, request](const AuthError& error) { FinishError(request, error); });
}

void HttpAuthService::BeginReload(std::shared_ptr<AuthRequest> request, const Session& session) {
    // The renewal answers with the account as it stands, and proves the session is still good.
    Renew(session.user,
          [this, request](const Json& reply) {
              FinishUser(request, UserFrom(reply.value("user", Json::object())));
          },
          [this, request](const AuthError& error) { FinishError(request, error); });
}

void HttpAuthService::BeginUpdateProfile(std::shared_ptr<AuthRequest> request,
                                         const Session& session, std::string displayName) {
    // Shared by both steps, fetching the token and posting the change, so the request is finished
    // whichever of them fails.
    const auto fail = [this, request](const AuthError& error) { FinishError(request, error); };
    WithIdToken(
        session.user,
        [this, request, displayName, fail](const std::string& idToken) {
            Send(HttpRequest::Method::Post, "/v1/identity/user/profile",
                 {{"displayName", displayName}}, idToken,
                 [this, request](const Json& reply) {
                     FinishUser(request, UserFrom(reply.value("user", Json::object())));
                 },
                 fail);
        },
        fail);
}

void HttpAuthService::BeginDeleteUser(std::shared_ptr<AuthRequest> request,
                                      const Session& session) {
    const auto fail = [this, request](const AuthError& error) { FinishError(request, error); };
    WithIdToken(
        session.user,
        [this, request, fail](const std::string& idToken) {
            // The reply's body is not needed: its code has already decided between this handler
            // and `fail`.
            Send(HttpRequest::Method::Post, "/v1/identity/user/delete", Json::object(), idToken,
                 [this, request](const Json&) { FinishDeleted(request); }, fail);
        },
        fail);
}

void HttpAuthService::BeginSendEmailVerification(std::shared_ptr<AuthRequest> request,
                                                 const Session& session) {
    const auto fail = [this, request](const AuthError& error) { FinishError(request, error); };
    WithIdToken(
        session.user,
        [this, request, fail](const std::string& idToken) {
            Send(HttpRequest::Method::Post, "/v1/identity/user/verification-mail",
                 Json::object(), idToken, [this, request](const Json&) { FinishOk(request); },
                 fail);
        },
        fail);
}

void HttpAuthService::BeginSignInWithCredential(std::shared_ptr<AuthRequest> request,
                                                PhoneAuthCredential credential) {
    Send(HttpRequest::Method::Post, "/v1/identity/phone/sign-in",
         {{"verificationId", credential.verificationId}, {"code", credential.code}}, "",
         [this, request](const Json& reply) { FinishSignIn(request, SessionFrom(reply)); },
         [this, request](const AuthError& error) { FinishError(request, error); });
}

void HttpAuthService::BeginVerifyPhoneNumber(std::string phoneNumber, int timeoutMilliseconds,
                                             PhoneAuthCallbacks callbacks) {
    // No device here reads the text message by itself: the wait for it simply runs out.
    Send(HttpRequest::Method::Post, "/v1/identity/phone/code", {{"phoneNumber", phoneNumber}}, "",
         [this, callbacks, timeoutMilliseconds](const Json& reply) {
             const std::string id = TextOf(reply, "verificationId");
             if (callbacks.codeSent) callbacks.codeSent(id, TextOf(reply, "resendToken"));
             // The wait starts at the reply, not at the call: a reply handled at 12.5 with a
             // timeout of 1500 ms sets the callback for 14. Dividing by 1000.0 keeps the half
             // second.
             PostAt(now() + timeoutMilliseconds / 1000.0, [callbacks, id] {
                 if (callbacks.codeAutoRetrievalTimeOut) callbacks.codeAutoRetrievalTimeOut(id);
             });
         },
         [callbacks](const AuthError& error) {
             if (callbacks.verificationFailed)
                 callbacks.verificationFailed(error.message.empty() ? "the code was not sent"
                                                                    : error.message);
         });
}

// Both handlers are empty because nobody waits for the outcome. Without a refresh token there is
// nothing to send.
void HttpAuthService::EndSession(const Session& session) {
    if (session.refreshToken.empty()) return;
    Send(HttpRequest::Method::Post, "/v1/identity/sign-out",
         {{"refreshToken", session.refreshToken}}, "", [](const Json&) {},
         [](const AuthError&) {});
}

void HttpAuthService::OnSessionChanged() {
    Remember();
}

// With no session the entry is deleted, so a signed-out user does not come back at the next
// launch.
void HttpAuthService::Remember() {
    if (!options_.store) return;
    if (!session()) {
        options_.store->Delete(options_.storeKey);
        return;
    }
    const AuthUser& user = *session()->user;
    // The names under "user" are those UserFrom() reads, as Restore() parses the entry with it;
    // change them together.
    const Json remembered{{"refreshToken", session()->refreshToken},
                          {"user",
                           {{"userId", user.userId},
                            {"displayName", user.displayName},
                            {"email", user.email},
                            {"phoneNumber", user.phoneNumber},
                            {"emailVerified", user.isEmailVerified}}}};
    options_.store->Set(options_.storeKey, remembered.dump());
}

void HttpAuthService::Restore() {
    if (!options_.store) return;
    const auto text = options_.store->Get(options_.storeKey);
    if (!text) return;
    const Json remembered = Json::parse(*text, nullptr, false);
    const std::string refreshToken =
        remembered.is_object() ? TextOf(remembered, "refreshToken") : "";
    AuthUser user = remembered.is_object() ? UserFrom(remembered.value("user", Json::object()))
                                           : AuthUser{};
    // Both are needed, one to renew and one to know the user. Deleting an unusable entry keeps the
    // next launch from failing on it again.
    if (refreshToken.empty() || user.userId.empty()) {
        engine::Log::Error("The remembered sign-in could not be read; nobody is signed in");
        options_.store->Delete(options_.storeKey);
        return;
    }
    // No ID token yet: the first request renews it.
    RestoreSession({std::make_shared<AuthUser>(std::move(user)), "", refreshToken});
    // A negative value also holds back the renewal in CollectFinished(), which asks for 0 or more.
    idTokenDue_ = -1;
}
