/*
 * Serves the two steps of signing in by phone. SendCode stores a digest of a random code under the
 * digest of a random verification id, texts the code and returns the id; SignIn needs both to find
 * and check that record. Limits, code and account are read and changed inside store transactions,
 * while replies and the text message are made after them, from local variables the transaction
 * filled in.
 */
#include "server/AuthPhoneService.h"

#include <algorithm>
#include <cctype>

#include "server/AuthLimits.h"
#include "server/AuthReply.h"
#include "server/Crypto.h"
#include "server/JsonReply.h"
#include "server/ServerRouter.h"
#include "server/StoreError.h"

namespace server {

namespace {

using Json = AuthReply::Json;

constexpr int kCodeDigits = 6;
constexpr int kCodesPerNumberPerHour = 5;
constexpr int kCodesPerAddressPerHour = 30;

// "+" and 8 to 15 digits: the international form, with nothing between the digits.
bool IsValidPhoneNumber(const std::string& number) {
    // The lengths include the plus sign, so "+12345678" with 9 characters is the shortest
    // accepted. The size test comes first because front() needs a non-empty string.
    return number.size() >= 9 && number.size() <= 16 && number.front() == '+' &&
           std::all_of(number.begin() + 1, number.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// The handlers capture this object by pointer, so it must live as long as the router may call
// them.
void AuthPhoneService::Mount(ServerRouter& router) {
    router.Post("/v1/identity/phone/code", "/v1/identity/phone/code",
                [this](const auto& req, auto& res) { SendCode(req, res); });
    router.Post("/v1/identity/phone/sign-in", "/v1/identity/phone/sign-in",
                [this](const auto& req, auto& res) { SignIn(req, res); });
}

void AuthPhoneService::SendCode(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {"phoneNumber"})) return;
    const std::string* number = AuthReply::Text(*body, "phoneNumber");
    if (!number || !IsValidPhoneNumber(*number))
        return AuthReply::Refuse(res, AuthErrorCode::InvalidPhoneNumber,
                                 "the phone number must be + and 8 to 15 digits");

    // The plain id goes only into the reply; the store gets its SHA-256 digest, which SignIn
    // computes again to find the record.
    const std::string verificationId = crypto::RandomUrlSafeText(24);
    const std::string code = AuthPasswords::RandomDigits(kCodeDigits);
    // A number's codes are counted per address asking for them: requests of strangers for the
    // owner's number do not keep the owner's own requests waiting.
    std::int64_t addressWaitMs = 0;
    std::int64_t numberWaitMs = 0;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        const std::int64_t now = context_.NowMs();
        // A spacing of 0 leaves only the hourly quota for the address. It is checked first, so an
        // address over its quota does not use up the allowance of the number.
        addressWaitMs = AuthLimits::TakeSend(tx.Auth(), "addr-codes:" + req.remote_addr, 0,
                                             kCodesPerAddressPerHour, now);
        if (addressWaitMs > 0) return;
        // The option is in seconds and TakeSend takes milliseconds: 30 becomes 30000. A refusal
        // here leaves the request counted for the address.
        numberWaitMs = AuthLimits::TakeSend(tx.Auth(), "code:" + *number + " " + req.remote_addr,
                                            kit_.options.phoneResendSeconds * 1000,
                                            kCodesPerNumberPerHour, now);
        if (numberWaitMs > 0) return;
        tx.Auth().RemoveExpired(now);
        tx.Auth().InsertPhoneCode(
            crypto::Sha256Hex(verificationId),
            PhoneCode{*number, AuthPasswords::CodeDigest(verificationId, code),
                      now + kit_.options.phoneCodeSeconds * 1000, kit_.options.phoneCodeTries});
    });
    // At most one of the two waits is above 0, since the transaction returns at the first refusal.
    // Adding 999 rounds up to whole seconds: 1001 ms is told as 2 s.
    if (addressWaitMs > 0)
        return AuthReply::Refuse(res, AuthErrorCode::TooManyRequests,
                                 "this address asked for " +
                                     std::to_string(kCodesPerAddressPerHour) +
                                     " codes within the hour; try again in " +
                                     std::to_string((addressWaitMs + 999) / 1000) + " s");
    if (numberWaitMs > 0)
        return AuthReply::Refuse(
            res, AuthErrorCode::TooManyRequests,
            "codes for this number are " + std::to_string(kit_.options.phoneResendSeconds) +
                " s apart and " + std::to_string(kCodesPerNumberPerHour) +
                " an hour; try again in " + std::to_string((numberWaitMs + 999) / 1000) + " s");
    OutgoingMessage text;
    text.kind = OutgoingMessage::Kind::Text;
    text.to = *number;
    // Whole minutes by integer division: 300 s gives 5. A setting that is not a multiple of 60
    // would be told as less than it is.
    text.body = "Your Gin Rummy code is " + code + ". It is valid for " +
                std::to_string(kit_.options.phoneCodeSeconds / 60) + " minutes.";
    // Sent after the transaction, so the store is not held while the message goes out and the code
    // is already stored when it arrives.
    if (const auto problem = kit_.texts->Send(text))
        return AuthReply::Refuse(res, AuthErrorCode::Failure, *problem);
    AuthReply::Ok(res, Json{{"verificationId", verificationId},
                            {"resendToken", crypto::RandomUrlSafeText(16)}});
}

void AuthPhoneService::SignIn(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body || AuthReply::RefuseUnknownMembers(res, *body, {"verificationId", "code"})) return;
    const std::string* verificationId = AuthReply::Text(*body, "verificationId");
    const std::string* code = AuthReply::Text(*body, "code");
    if (!verificationId || verificationId->empty())
        return AuthReply::Refuse(res, AuthErrorCode::MissingVerificationId,
                                 "verificationId is needed");
    if (!code || code->empty())
        return AuthReply::Refuse(res, AuthErrorCode::InvalidVerificationCode, "code is needed");

    const std::string addressKey = "addr:" + req.remote_addr;
    const std::string idDigest = crypto::Sha256Hex(*verificationId);
    // Carries the result out of the transaction, so that the replies below are written after it
    // has ended.
    enum class Outcome { SignedIn, Slowed, Expired, Wrong } outcome = Outcome::Expired;
    std::int64_t waitMs = 0;
    AuthAccount account;
    AuthSessionTokens tokens;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        AuthTables& auth = tx.Auth();
        const std::int64_t now = context_.NowMs();
        // Counted before the code is checked; a right code gives it back.
        waitMs = AuthLimits::TakeAttempt(auth, addressKey, AuthLimits::kAddressFailures, now);
        if (waitMs > 0) {
            outcome = Outcome::Slowed;
            return;
        }
        const auto sent = auth.FindPhoneCode(idDigest);
        // A code is already expired at the very millisecond of its expiry time. Unknown, expired
        // and used-up codes share one outcome, and the attempt stays counted against the address.
        if (!sent || sent->expiresAtMs <= now || sent->triesLeft <= 0) {
            if (sent) auth.RemovePhoneCode(idDigest);
            outcome = Outcome::Expired;
            return;
        }
        // The digest covers the id as well, so it is built from both values received. With 3
        // tries, the first wrong code leaves 2, the second leaves 1 and the third removes the
        // record.
        if (!AuthPasswords::SecretsEqual(AuthPasswords::CodeDigest(*verificationId, *code),
                                         sent->codeDigest)) {
            // A few wrong tries void the code.
            if (sent->triesLeft <= 1)
                auth.RemovePhoneCode(idDigest);
            else
                auth.SetPhoneCodeTries(idDigest, sent->triesLeft - 1);
            outcome = Outcome::Wrong;
            return;
        }
        // Removed in the same transaction that starts the session, so one code cannot open two.
        auth.RemovePhoneCode(idDigest);
        AuthLimits::ReturnAttempt(auth, addressKey, AuthLimits::kAddressFailures);
        auto existing = auth.AccountByPhone(sent->phoneNumber);
        if (!existing) {
            // A phone account starts with only its id and number; the e-mail address, password
            // hash and display name are empty.
            existing = AuthAccount{crypto::RandomHex(14), "", "", "", sent->phoneNumber, false};
            // A first sign-in of the number running beside this one may have made it since.
            if (!auth.InsertAccount(*existing)) existing = auth.AccountByPhone(sent->phoneNumber);
            // Without an account there is nothing to dereference or start a session for, so this
            // leaves by exception instead of by an outcome.
            if (!existing) throw StoreError("the account of a phone number could not be made");
        }
        account = *existing;
        tokens = kit_.sessions.Start(auth, account.userId, now);
        outcome = Outcome::SignedIn;
    });
    // The refusals return from inside the switch; only SignedIn goes on to the reply with the
    // tokens.
    switch (outcome) {
    case Outcome::Slowed:
        return AuthReply::Refuse(res, AuthErrorCode::TooManyRequests,
                                 "too many wrong codes; try again in " +
                                     std::to_string((waitMs + 999) / 1000) + " s");
    case Outcome::Expired:
        return AuthReply::Refuse(res, AuthErrorCode::SessionExpired,
                                 "the code has expired or was used up; ask for a new one");
    case Outcome::Wrong:
        return AuthReply::Refuse(res, AuthErrorCode::InvalidVerificationCode,
                                 "the code is not right");
    case Outcome::SignedIn: break;
    }
    AuthReply::Ok(res, AuthReply::Session(account, tokens));
}

}  // namespace server
