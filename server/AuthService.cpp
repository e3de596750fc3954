/*
 * Serves accounts that sign in by e-mail and password, and the sessions, profile and address
 * verification that belong to them. Handlers read the body first, then find the caller where one
 * is needed, change the store in a transaction and reply after it. Helpers such as ReadCredentials
 * and Caller send the refusal themselves, so an empty result means the handler must just return.
 * Slow work, namely password hashing and mail, is kept outside the transactions. VerifyEmail
 * differs from the rest: it is opened from a mail and answers with a page instead of JSON.
 */
#include "server/AuthService.h"

#include <algorithm>
#include <cctype>

#include "server/AuthLimits.h"
#include "server/AuthReply.h"
#include "server/Crypto.h"
#include "server/JsonReply.h"
#include "server/QueryString.h"
#include "server/ServerRouter.h"
#include "server/TextRules.h"

namespace server {

namespace {

using Json = AuthReply::Json;

// The refusal in CreateAccount spells this number out in its text, so the two must change
// together.
constexpr std::size_t kMaxPasswordCharacters = 1024;
// The refusal text in UpdateProfile repeats this number too.
constexpr std::size_t kMaxNameCharacters = 64;
constexpr int kMailsPerHour = 10;

// Changes ASCII letters in the default C locale. The cast to unsigned char is needed because
// tolower is undefined for negative values. SignIn uses the result only in limit keys; the account
// is looked up by the address as typed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The e-mail address and password of a request body; none, with the refusal sent, when either
// is missing or empty.
struct Credentials {
    std::string email;
    std::string password;
};

// Missing, non-text and empty members are refused alike, the e-mail address before the password.
// The values are copied, so the result does not depend on the body.
std::optional<Credentials> ReadCredentials(const nlohmann::json& body, httplib::Response& res) {
    const std::string* email = AuthReply::Text(body, "email");
    const std::string* password = AuthReply::Text(body, "password");
    if (!email || email->empty()) {
        AuthReply::Refuse(res, AuthErrorCode::MissingEmail, "an e-mail address is needed");
        return std::nullopt;
    }
    if (!password || password->empty()) {
        AuthReply::Refuse(res, AuthErrorCode::MissingPassword, "a password is needed");
        return std::nullopt;
    }
    return Credentials{*email, *password};
}

// One "@" between a local part and a dotted domain, printable ASCII without spaces or the
// characters that would need quoting in a mail header.
bool IsValidEmail(const std::string& email) {
    if (email.size() > 254) return false;
    const size_t at = email.find('@');
    // The position of the "@" is also the length of the local part, which must be 1 to 64
    // characters.
    if (at == std::string::npos || at == 0 || at > 64 || email.find('@', at + 1) != std::string::npos)
        return false;
    const std::string domain = email.substr(at + 1);
    // The shortest domain accepted is of the form "a.b". Empty labels are refused wherever they
    // stand: ".a.b", "a.b." and "a..b" all fail.
    if (domain.size() < 3 || domain.find('.') == std::string::npos || domain.front() == '.' ||
        domain.back() == '.' || domain.find("..") != std::string::npos)
        return false;
    // The range 33 to 126 leaves out spaces, control characters and every byte of a non-ASCII
    // character. It also keeps line breaks out of the mail's recipient.
    return std::all_of(email.begin(), email.end(), [](unsigned char c) {
        return c > 32 && c < 127 && std::string_view("<>()[],;:\"\\").find(static_cast<char>(c)) ==
                                        std::string_view::npos;
    });
}

// A display name: 1 to 64 characters (UTF-8 checked by the JSON reader), none of them a control
// or a character that hides or reorders what is shown.
bool IsValidName(const std::string& name) {
    const std::size_t characters = TextRules::Characters(name);
    return characters >= 1 && characters <= kMaxNameCharacters &&
           !TextRules::HasHiddenCharacters(name);
}

// Covers element text and double-quoted attributes; single quotes pass unchanged, so the result
// does not belong in a single-quoted attribute.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Rounds up, so a client that waits as long as it was told does not come back early: 1 ms gives
// "1" and 1500 ms gives "2".
std::string Seconds(std::int64_t ms) { return std::to_string((ms + 999) / 1000); }

}  // namespace

void AuthService::Mount(ServerRouter& router) {
    // Wraps a member function as a handler for this object. Both captures are by value, so the
    // handlers outlast this call but need the service itself to stay alive.
    const auto route = [this](auto method) {
        return [this, method](const httplib::Request& req, httplib::Response& res) {
            (this->*method)(req, res);
        };
    };
    router.Post("/v1/identity/accounts", "/v1/identity/accounts", route(&AuthService::CreateAccount));
    router.Post("/v1/identity/sign-in", "/v1/identity/sign-in", route(&AuthService::SignIn));
    router.Post("/v1/identity/token", "/v1/identity/token", route(&AuthService::RefreshSession));
    router.Post("/v1/identity/sign-out", "/v1/identity/sign-out", route(&AuthService::SignOut));
    router.Get("/v1/identity/user", "/v1/identity/user", route(&AuthService::GetUser));
    router.Post("/v1/identity/user/profile", "/v1/identity/user/profile",
                route(&AuthService::UpdateProfile));
    router.Post("/v1/identity/user/delete", "/v1/identity/user/delete",
                route(&AuthService::DeleteUser));
    router.Post("/v1/identity/user/verification-mail", "/v1/identity/user/verification-mail",
                route(&AuthService::SendVerificationMail));
    // A GET route, since a link followed from a mail arrives as one; the token travels in the
    // query.
    router.Get("/v1/identity/verify-email", "/v1/identity/verify-email",
               route(&AuthService::VerifyEmail));
}

void AuthService::CreateAccount(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {"email", "password"})) return;
    const std::optional<Credentials> credentials = ReadCredentials(*body, res);
    if (!credentials) return;
    const std::string& email = credentials->email;
    const std::string& password = credentials->password;
    if (!IsValidEmail(email))
        return AuthReply::Refuse(res, AuthErrorCode::InvalidEmail,
                                 "that is not an e-mail address");
    const std::size_t passwordCharacters = TextRules::Characters(password);
    // The minimum is a setting and the maximum is fixed. Both are refused as a weak password, and
    // before anything is counted or hashed.
    if (passwordCharacters < kit_.options.minimumPasswordLength ||
        passwordCharacters > kMaxPasswordCharacters)
        return AuthReply::Refuse(res, AuthErrorCode::WeakPassword,
                                 "a password needs " +
                                     std::to_string(kit_.options.minimumPasswordLength) +
                                     " to 1024 characters");
    std::int64_t signUpWaitMs = 0;
    // A transaction of its own, ahead of the hashing, so that requests over the limit cost no
    // hashing work. A request stays counted even if the address turns out to be in use.
    context_.store.InTransaction([&](StoreTransaction& tx) {
        // No spacing, only the quota: with 20 an hour, the twenty-first request waits until an
        // hour after the window began.
        signUpWaitMs = AuthLimits::TakeSend(tx.Auth(), "signups:" + req.remote_addr, 0,
                                            kit_.options.signUpsPerAddressPerHour,
                                            context_.NowMs());
    });
    if (signUpWaitMs > 0)
        return AuthReply::Refuse(res, AuthErrorCode::TooManyRequests,
                                 "too many new accounts from this address; try again in " +
                                     Seconds(signUpWaitMs) + " s");
    // Hashed before the transaction: Argon2id takes its time and memory on purpose.
    const std::optional<std::string> hash = kit_.passwords.Hash(password);
    if (!hash) return AuthReply::Refuse(res, AuthErrorCode::Failure, "the server is busy");

    std::optional<AuthAccount> made;
    AuthSessionTokens tokens;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        // Returning here leaves `made` empty, which the check after the transaction turns into the
        // refusal.
        if (tx.Auth().AccountByEmail(email)) return;
        made = AuthAccount{crypto::RandomHex(14), email, *hash, "", "", false};
        // A sign-up with the same address running beside this one may have taken it since.
        if (!tx.Auth().InsertAccount(*made)) {
            made.reset();
            return;
        }
        // Started in the transaction that inserts the account, so the new user is signed in at
        // once, with the e-mail address still unverified.
        tokens = kit_.sessions.Start(tx.Auth(), made->userId, context_.NowMs());
    });
    if (!made)
        return AuthReply::Refuse(res, AuthErrorCode::EmailAlreadyInUse,
                                 "an account with that e-mail address exists");
    AuthReply::Ok(res, AuthReply::Session(*made, tokens));
}

// Works in two transactions with the password check between them: the first counts the attempt and
// loads the account, the second clears the counts and starts the session. The costly check
// therefore holds no transaction open.
void AuthService::SignIn(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {"email", "password"})) return;
    const std::optional<Credentials> credentials = ReadCredentials(*body, res);
    if (!credentials) return;
    const std::string& email = credentials->email;
    const std::string& password = credentials->password;

    // An address the account signed in from before keeps an allowance of its own, so a
    // stranger's wrong guesses slow the stranger, not the owner at home.
    const std::string addressKey = "addr:" + req.remote_addr;
    // This record is only a mark that the account has signed in from this address. Attempts are
    // never counted under it; they go under accountKey.
    const std::string knownKey = "known:" + Lower(email) + " " + req.remote_addr;
    std::string accountKey = "signin:" + Lower(email);
    std::int64_t waitMs = 0;
    std::optional<AuthAccount> account;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        const std::int64_t now = context_.NowMs();
        // The address is counted before the account is looked up, so guesses at unknown e-mail
        // addresses use up its allowance as well.
        waitMs = AuthLimits::TakeAttempt(tx.Auth(), addressKey, AuthLimits::kAddressFailures, now);
        if (waitMs > 0) return;
        account = tx.Auth().AccountByEmail(email);
        if (!account) return;  // the address's attempt stays counted: a failure
        const auto known = tx.Auth().FindThrottle(knownKey);
        // The key is replaced, not just read, because the second transaction must forget the same
        // key that was counted here.
        if (known && known->lastAtMs > 0) accountKey = "signin-known:" + knownKey;
        waitMs = AuthLimits::TakeAttempt(tx.Auth(), accountKey, AuthLimits::kAccountFailures, now);
        // No password gets checked when the account's key is blocked, so the address is not
        // charged for this request.
        if (waitMs > 0) AuthLimits::ReturnAttempt(tx.Auth(), addressKey, AuthLimits::kAddressFailures);
    });
    // Must come before the account check: a blocked address returns before the lookup, and the
    // empty account would otherwise be reported as an unknown user.
    if (waitMs > 0)
        return AuthReply::Refuse(res, AuthErrorCode::TooManyRequests,
                                 "too many failed sign-ins; try again in " + Seconds(waitMs) +
                                     " s");
    if (!account)
        return AuthReply::Refuse(res, AuthErrorCode::UserNotFound,
                                 "there is no account with that e-mail address");

    // The attempts were counted before this check, so a wrong password needs nothing more.
    const bool right = kit_.passwords.Verify(account->passwordHash, password);
    if (!right) return AuthReply::Refuse(res, AuthErrorCode::WrongPassword, "wrong password");
    AuthSessionTokens tokens;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        const std::int64_t now = context_.NowMs();
        // A right password clears the account's count entirely but gives the address back only
        // this one attempt, so earlier failures from there, perhaps on other accounts, still
        // count.
        AuthLimits::Forget(tx.Auth(), accountKey);
        AuthLimits::ReturnAttempt(tx.Auth(), addressKey, AuthLimits::kAddressFailures);
        // Writes the mark that later sign-ins look for: a count of 0 with the current time as the
        // last use.
        tx.Auth().PutThrottle(knownKey, ThrottleState{0, now, 0, now});
        tokens = kit_.sessions.Start(tx.Auth(), account->userId, now);
    });
    AuthReply::Ok(res, AuthReply::Session(*account, tokens));
}

void AuthService::RefreshSession(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {"refreshToken"})) return;
    const std::string* refreshToken = AuthReply::Text(*body, "refreshToken");
    if (!refreshToken || refreshToken->empty())
        return AuthReply::Refuse(res, AuthErrorCode::InvalidRequest, "refreshToken is needed");
    std::optional<AuthAccount> account;
    AuthSessionTokens tokens;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        const auto refreshed = kit_.sessions.Refresh(tx.Auth(), *refreshToken, context_.NowMs());
        if (!refreshed) return;
        // The session may be good while its account is gone. The account then stays empty and the
        // reply is the same as for a session that has ended.
        account = tx.Auth().AccountById(refreshed->second.userId);
        tokens = refreshed->first;
    });
    if (!account)
        return AuthReply::Refuse(res, AuthErrorCode::InvalidSession,
                                 "the session has ended; sign in again");
    AuthReply::Ok(res, AuthReply::Session(*account, tokens));
}

// Needs no ID token: the refresh token itself names the session to end, so signing out also works
// after the ID token has run out.
void AuthService::SignOut(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {"refreshToken"})) return;
    const std::string* refreshToken = AuthReply::Text(*body, "refreshToken");
    if (!refreshToken || refreshToken->empty())
        return AuthReply::Refuse(res, AuthErrorCode::InvalidRequest, "refreshToken is needed");
    bool ended = false;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        ended = kit_.sessions.End(tx.Auth(), *refreshToken, context_.NowMs());
    });
    // An unknown or already ended session is refused, so a repeated sign-out does not report
    // success.
    if (!ended)
        return AuthReply::Refuse(res, AuthErrorCode::InvalidSession, "the session had ended");
    AuthReply::Ok(res);
}

// Finds the account behind the ID token in the Authorization header. When there is none the
// refusal has already been sent. The account returned is a copy from a finished read, so later
// changes in the store do not show in it.
std::optional<AuthAccount> AuthService::Caller(const httplib::Request& req,
                                               httplib::Response& res) {
    std::optional<AuthAccount> account;
    context_.store.InReadTransaction([&](StoreTransaction& tx) {
        const auto owner = kit_.sessions.Authorize(
            tx.Auth(), req.get_header_value("Authorization"), context_.NowMs());
        if (owner) account = tx.Auth().AccountById(owner->userId);
    });
    if (!account)
        AuthReply::Refuse(res, AuthErrorCode::InvalidSession,
                          "no live ID token in the Authorization header");
    return account;
}

void AuthService::GetUser(const httplib::Request& req, httplib::Response& res) {
    if (const auto account = Caller(req, res))
        AuthReply::Ok(res, Json{{"user", AuthReply::User(*account)}});
}

void AuthService::UpdateProfile(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {"displayName", "email"})) return;
    auto account = Caller(req, res);
    if (!account) return;
    // "email" is let through the member check above only to get this more telling refusal. It
    // applies whatever the value is, and even if a display name came along, which is then not
    // saved.
    if (body->contains("email"))
        return AuthReply::Refuse(res, AuthErrorCode::EmailChangeNeedsVerification,
                                 "a new e-mail address must be verified before it is used");
    const std::string* name = AuthReply::Text(*body, "displayName");
    if (!name || !IsValidName(*name))
        return AuthReply::Refuse(res, AuthErrorCode::InvalidRequest,
                                 "displayName must be 1 to 64 characters without control, "
                                 "direction or invisible characters");
    context_.store.InTransaction(
        [&](StoreTransaction& tx) { tx.Auth().SetDisplayName(account->userId, *name); });
    // The copy from Caller still has the old name; setting it here lets the reply show the new one
    // without another read.
    account->displayName = *name;
    AuthReply::Ok(res, Json{{"user", AuthReply::User(*account)}});
}

void AuthService::DeleteUser(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res, /*emptyIsObject=*/true);
    // An empty body counts as an empty object, and with no names in the list any member at all is
    // refused.
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {})) return;
    const auto account = Caller(req, res);
    if (!account) return;
    // The account goes first: a cloud write holding it makes this wait, and the records are
    // then removed with that write's among them.
    context_.store.InTransaction([&](StoreTransaction& tx) {
        tx.Auth().DeleteAccount(account->userId);
        // Done in the same transaction as the account, so the two removals belong together.
        tx.CloudRecords().RemoveOwnedBy(account->userId);
    });
    AuthReply::Ok(res);
}

void AuthService::SendVerificationMail(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res, /*emptyIsObject=*/true);
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {})) return;
    const auto account = Caller(req, res);
    if (!account) return;
    // Accounts made by phone sign-in have no e-mail address.
    if (account->email.empty())
        return AuthReply::Refuse(res, AuthErrorCode::MissingEmail,
                                 "the account has no e-mail address");
    // Answered as a success, with a member saying why no mail went out, and without using up the
    // mail quota.
    if (account->emailVerified) return AuthReply::Ok(res, Json{{"alreadyVerified", true}});

    const std::string link = crypto::RandomUrlSafeText(32);
    bool allowed = false;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        const std::int64_t now = context_.NowMs();
        // Counted per account, not per network address. Only a wait of 0 allows the mail; with the
        // default settings that means 30 s since the last one and fewer than 10 within the hour.
        allowed = AuthLimits::TakeSend(tx.Auth(), "mail:" + account->userId,
                                       kit_.options.emailResendSeconds * 1000, kMailsPerHour,
                                       now) == 0;
        // Only the digest is stored; the link text itself exists just in the mail. It is stored
        // before the mail is sent, so the link works on arrival.
        if (allowed)
            tx.Auth().InsertEmailLink(crypto::Sha256Hex(link), account->userId,
                                      now + kit_.options.emailLinkSeconds * 1000);
    });
    // Both the spacing and the hourly quota end here, with the code for an unverified address
    // rather than the one for too many requests.
    if (!allowed)
        return AuthReply::Refuse(res, AuthErrorCode::UnverifiedEmail,
                                 "a verification link was sent moments ago; follow it, or ask "
                                 "again later");
    OutgoingMessage mail;
    mail.to = account->email;
    mail.subject = "Verify your e-mail address for Gin Rummy";
    mail.body = "Welcome to Gin Rummy!\n\nOpen this link to verify your e-mail address:\n" +
                context_.options.publicUrl + "/v1/identity/verify-email?token=" + link +
                "\n\nThe link works once and for " +
                std::to_string(kit_.options.emailLinkSeconds / 3600) + " hours.";
    if (const auto problem = kit_.mail->Send(mail))
        return AuthReply::Refuse(res, AuthErrorCode::Failure, *problem);
    AuthReply::Ok(res);
}

void AuthService::VerifyEmail(const httplib::Request& req, httplib::Response& res) {
    // Declared outside the condition because `token` points into it and is used further down.
    QueryString::Parameters query;
    std::string error;
    const std::string* token = nullptr;
    if (QueryString::Parse(req.target, query, error)) token = QueryString::Find(query, "token");
    std::optional<std::string> userId;
    if (token && !token->empty()) {
        context_.store.InTransaction([&](StoreTransaction& tx) {
            // Taking the link and marking the address verified happen in one transaction, so a
            // link is not used up without its effect. The token is hashed first, to match what
            // SendVerificationMail stored.
            userId = tx.Auth().TakeEmailLink(crypto::Sha256Hex(*token), context_.NowMs());
            if (userId) tx.Auth().SetEmailVerified(*userId);
        });
    }
    // A malformed query, a missing token and a link the store does not accept all end on the same
    // page.
    if (!userId)
        return SendPage(res, 400, "Link not valid",
                        "This verification link is not valid any more: it was used already, "
                        "it has expired, or it is incomplete. Sign in to the game to get a new "
                        "one.");
    SendPage(res, 200, "E-mail verified",
             "Your e-mail address is verified. You can sign in to Gin Rummy now.");
}

void AuthService::SendPage(httplib::Response& res, int httpStatus, const std::string& title,
                           const std::string& text) {
    res.status = httpStatus;
    // Keeps browsers and proxies from storing the page, whose address carries the token.
    res.set_header("Cache-Control", "no-store");
    // Blocks all loading except inline styles, which the style element below needs. A script,
    // image or outside stylesheet added to the page would not load without a change here.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    res.set_content("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
                        HtmlEscape(title) +
                        "</title><style>body{font-family:sans-serif;margin:3em;}</style>"
                        "</head><body><h1>" +
                        HtmlEscape(title) + "</h1><p>" + HtmlEscape(text) +
                        "</p></body></html>\n",
                    "text/html; charset=utf-8");
}

}  // namespace server
