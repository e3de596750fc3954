/*
 * Answers sign-in requests from a map of accounts, through the Finish methods of the base class.
 * Password sign-in, account creation and credential sign-in pass through Work, which runs them at
 * once or parks them in held_ until Release; the other requests are not held. Phone verification
 * reports through its callbacks, queued with Post and PostAt, and the code it records in codes is
 * what a later credential sign-in is checked against. Tests set the public switches before a call
 * and read the counters afterwards.
 */
#pragma once

// A sign-in service in memory, as a test double for Auth_Manager: accounts by e-mail and
// password, phone accounts by number, one code per sent verification. Its answers arrive at
// the next poll, as the real service's do; sign-ins can be held back and released in any order
// to play slow replies.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/IAuthService.h"

class FakeAuthService : public IAuthService {
public:
    // The userId ties a session to its account. The map key cannot do that, as it is an e-mail for
    // some accounts and a phone number for others.
    struct Account {
        std::string userId;
        std::string password;
        std::string displayName;
        std::string email;
        std::string phoneNumber;
        bool verified = false;
    };

    AuthDependencyStatus dependencyStatus = AuthDependencyStatus::Available;
    // Each made account, by e-mail or phone number.
    std::map<std::string, Account> accounts;
    // Counts requests when they begin, so a held or refused one is included. Dependency checks and
    // ended sessions are not.
    int requestsMade = 0;
    int verificationMailsSent = 0;
    int sessionsEnded = 0;
    bool failProfileUpdate = false;
    // Also holds account creation and credential sign-in. Setting it back to false does not run
    // what is already held; that takes Release.
    bool holdSignIns = false;
    std::vector<std::string> phoneNumbersSent;
    // What the last code sent was, by verification id.
    std::map<std::string, std::string> codes;
    // Kept in step with phoneNumbersSent: the same index in both belongs to one verification.
    std::vector<PhoneAuthCallbacks> phoneCallbacks;

    Account& AddEmailAccount(const std::string& email, const std::string& password,
                             const std::string& name, bool verified) {
        // The entry is inserted before the size is read below, so the first account gets uid-1.
        // The returned reference stays valid while other accounts are added, because map entries
        // do not move; a test can use it to change the account later.
        Account& account = accounts[email];
        account = {"uid-" + std::to_string(accounts.size()), password, name, email, "", verified};
        return account;
    }

    // A session remembered from an earlier run, as if read at start-up.
    void Remember(const std::string& key) { RestoreSession(SessionFor(accounts.at(key))); }

    // Runs the held sign-ins' work, the one at `index` of those still held.
    void Release(size_t index) {
        // The work is taken out of the list before it runs, so it may lead to new held work
        // without disturbing this one. Later entries move down by one: with two held, Release(1)
        // and then Release(0) answers them in reverse order.
        std::function<void()> work = std::move(held_.at(index));
        held_.erase(held_.begin() + static_cast<long>(index));
        work();
    }
    size_t heldCount() const { return held_.size(); }

    std::shared_ptr<AuthUser> current() const { return CurrentUser(); }

protected:
    void BeginDependencyCheck(std::shared_ptr<AuthRequest> request) override {
        FinishDependencyCheck(request, dependencyStatus);
    }

    void BeginSignIn(std::shared_ptr<AuthRequest> request, std::string email,
                     std::string password) override {
        ++requestsMade;
        // Everything is captured by value because held work runs after this call has returned. The
        // checks then see the accounts as they are at release, not as they were at the request.
        Work([this, request, email, password] {
            // The order decides the error when several things are wrong: with both fields empty,
            // the missing e-mail is reported.
            if (email.empty()) return Refuse(request, AuthErrorCode::MissingEmail);
            if (password.empty()) return Refuse(request, AuthErrorCode::MissingPassword);
            auto found = accounts.find(email);
            if (found == accounts.end()) return Refuse(request, AuthErrorCode::UserNotFound);
            if (found->second.password != password)
                return Refuse(request, AuthErrorCode::WrongPassword);
            FinishSignIn(request, SessionFor(found->second));
        });
    }

    void BeginCreateUser(std::shared_ptr<AuthRequest> request, std::string email,
                         std::string password) override {
        ++requestsMade;
        Work([this, request, email, password] {
            if (email.empty()) return Refuse(request, AuthErrorCode::MissingEmail);
            if (password.empty()) return Refuse(request, AuthErrorCode::MissingPassword);
            if (email.find('@') == std::string::npos)
                return Refuse(request, AuthErrorCode::InvalidEmail);
            if (accounts.count(email)) return Refuse(request, AuthErrorCode::EmailAlreadyInUse);
            // A new account starts unverified and without a name, and its user is signed in
            // straight away; the name follows through BeginUpdateProfile.
            FinishSignIn(request, SessionFor(AddEmailAccount(email, password, "", false)));
        });
    }

    void BeginReload(std::shared_ptr<AuthRequest> request, const Session& session) override {
        ++requestsMade;
        // The session carries a copy of the user made at sign-in. Looking the account up again is
        // how a change made since, such as verified set to true by a test, reaches the game.
        const Account* account = Find(session.user->userId);
        if (!account) return Refuse(request, AuthErrorCode::InvalidSession);
        FinishUser(request, UserOf(*account));
    }

    void BeginUpdateProfile(std::shared_ptr<AuthRequest> request, const Session& session,
                            std::string displayName) override {
        ++requestsMade;
        Account* account = Find(session.user->userId);
        // The switch refuses the update even when the account exists, leaving its old name in
        // place.
        if (failProfileUpdate || !account) return Refuse(request, AuthErrorCode::Failure);
        account->displayName = displayName;
        FinishUser(request, UserOf(*account));
    }

    void BeginDeleteUser(std::shared_ptr<AuthRequest> request, const Session& session) override {
        ++requestsMade;
        // Erases by userId, since the session does not tell which key the account is stored under.
        // If no account matches, the request is still answered as deleted.
        std::erase_if(accounts, [&](const auto& entry) {
            return entry.second.userId == session.user->userId;
        });
        FinishDeleted(request);
    }

    void BeginSendEmailVerification(std::shared_ptr<AuthRequest> request,
                                    const Session&) override {
        ++requestsMade;
        ++verificationMailsSent;
        FinishOk(request);
    }

    void BeginSignInWithCredential(std::shared_ptr<AuthRequest> request,
                                   PhoneAuthCredential credential) override {
        ++requestsMade;
        Work([this, request, credential] {
            // Both the id and the code must match a sent verification. The entry stays in codes
            // afterwards, so the same credential can be used again.
            auto sent = codes.find(credential.verificationId);
            if (sent == codes.end() || sent->second != credential.code)
                return Refuse(request, AuthErrorCode::InvalidVerificationCode);
            // The number is the part of the id after the first colon: "vid-1:+44-1" gives "+44-1".
            const std::string phone = sent->first.substr(sent->first.find(':') + 1);
            auto account = accounts.find(phone);
            if (account == accounts.end()) {
                // The first sign-in with a number creates its account. As with e-mail accounts,
                // the size is read after the insertion, so ids count from 1.
                account = accounts.emplace(phone, Account{}).first;
                account->second = {"uid-phone-" + std::to_string(accounts.size()), "", "", "",
                                   phone, false};
            }
            FinishSignIn(request, SessionFor(account->second));
        });
    }

    void BeginVerifyPhoneNumber(std::string phoneNumber, int timeoutMilliseconds,
                                PhoneAuthCallbacks callbacks) override {
        ++requestsMade;
        phoneNumbersSent.push_back(phoneNumber);
        phoneCallbacks.push_back(callbacks);
        // The number has already been added to the list, so the first verification is vid-1.
        const std::string id = "vid-" + std::to_string(phoneNumbersSent.size()) + ":" + phoneNumber;
        codes[id] = "123456";
        Post([callbacks, id] { callbacks.codeSent(id, "resend"); });
        // The due time is taken now, so the wait counts from the request and not from the poll
        // that arms it: a timeout of 60000 requested at second 5 is due at second 65. It is
        // reported even if the code has been used by then.
        const double due = now() + timeoutMilliseconds / 1000.0;
        Post([this, callbacks, id, due] {
            PostAt(due, [callbacks, id] { callbacks.codeAutoRetrievalTimeOut(id); });
        });
    }

    void EndSession(const Session&) override { ++sessionsEnded; }

public:
    // Plays the device reading the code by itself, for the newest sent code.
    void AutoVerifyLatest(const std::string& code) {
        // Rebuilds the id made in BeginVerifyPhoneNumber, so at least one verification must have
        // been sent. A code other than the recorded one is still reported here and is refused at
        // the credential sign-in.
        const auto id = "vid-" + std::to_string(phoneNumbersSent.size()) + ":" +
                        phoneNumbersSent.back();
        Post([callbacks = phoneCallbacks.back(), id, code] {
            callbacks.verificationCompleted({id, code});
        });
    }
    void FailLatestPhoneVerification(const std::string& text) {
        Post([callbacks = phoneCallbacks.back(), text] { callbacks.verificationFailed(text); });
    }
    // The code-sent report of the sent verification at `index`, once more (a late reply).
    void ResendCodeSentReport(size_t index) {
        // Indexes count from 0 and ids from 1, so index 0 rebuilds the id that starts with vid-1.
        // An index beyond the list throws.
        const auto id = "vid-" + std::to_string(index + 1) + ":" + phoneNumbersSent.at(index);
        Post([callbacks = phoneCallbacks.at(index), id] { callbacks.codeSent(id, "resend"); });
    }

private:
    void Work(std::function<void()> work) {
        if (holdSignIns)
            held_.push_back(std::move(work));
        else
            work();
    }
    void Refuse(const std::shared_ptr<AuthRequest>& request, AuthErrorCode code) {
        FinishError(request, AuthError::Auth(code, "refused"));
    }
    // The pointer leads into the map, so changes through it alter the stored account; it is valid
    // until that account is erased.
    Account* Find(const std::string& userId) {
        for (auto& [key, account] : accounts)
            if (account.userId == userId) return &account;
        return nullptr;
    }
    static AuthUser UserOf(const Account& account) {
        return {account.userId, account.displayName, account.email, account.phoneNumber,
                account.verified};
    }
    // Each session gets its own AuthUser, so later changes to the account leave users already
    // handed out as they were.
    Session SessionFor(const Account& account) {
        return {std::make_shared<AuthUser>(UserOf(account)), "id-" + account.userId,
                "refresh-" + account.userId};
    }

    std::vector<std::function<void()>> held_;
};
