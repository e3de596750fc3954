#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "services/AuthRequest.h"
#include "services/PhoneAuthCallbacks.h"
#include "services/PhoneAuthProvider.h"

// The sign-in service: e-mail and password accounts with verification mails, phone numbers with
// one-time codes, and the signed-in user with an event for each change.
//
// Requests never block a frame and never complete inside the call that makes them: Poll(), once
// per frame on the main thread, hands them their results, runs the phone callbacks and raises
// StateChanged. Implementations may finish their work on any thread; this base carries every
// result over to the main thread.
//
// The signed-in session belongs to this base. A sign-in whose result arrives after a newer
// sign-in or a sign-out was started is not taken: it completes cancelled (Superseded) and its
// session is ended at the service, so a slow answer for an earlier attempt can never replace
// the user of a later one.
class IAuthService {
public:
    // What a sign-in hands over: the user and the tokens that act for them.
    struct Session {
        std::shared_ptr<AuthUser> user;
        std::string idToken;
        std::string refreshToken;
    };

    IAuthService() : phoneProvider_(*this) {}
    IAuthService(const IAuthService&) = delete;
    IAuthService& operator=(const IAuthService&) = delete;
    virtual ~IAuthService() = default;

    // Raised on the main thread whenever the signed-in user changes.
    engine::CallbackList<> StateChanged;

    std::shared_ptr<AuthRequest> CheckAndFixDependencies();
    std::shared_ptr<AuthUser> CurrentUser() const;
    // Completes (succeeded or not) with `user`'s attributes fresh. A session the service no
    // longer knows is signed out.
    std::shared_ptr<AuthRequest> ReloadUser(const std::shared_ptr<AuthUser>& user);
    std::shared_ptr<AuthRequest> SignInWithEmailAndPassword(std::string email,
                                                            std::string password);
    // Signs the new user in.
    std::shared_ptr<AuthRequest> CreateUserWithEmailAndPassword(std::string email,
                                                                std::string password);
    std::shared_ptr<AuthRequest> UpdateUserProfile(const std::shared_ptr<AuthUser>& user,
                                                   std::string displayName);
    // Deleting the signed-in user signs them out.
    std::shared_ptr<AuthRequest> DeleteUser(const std::shared_ptr<AuthUser>& user);
    std::shared_ptr<AuthRequest> SendEmailVerification(const std::shared_ptr<AuthUser>& user);
    // Signed out at once; the service is told without waiting for it.
    void SignOut();
    PhoneAuthProvider& PhoneProvider() { return phoneProvider_; }
    std::shared_ptr<AuthRequest> SignInWithCredential(const PhoneAuthCredential& credential);

    // The signed-in session's ID token, for services that act for the player; empty while
    // nobody is signed in.
    std::string IdToken() const;

    // `now` is the frame clock in seconds (unscaled); the automatic phone verification wait and
    // the renewal of tokens run on it.
    void Poll(double now);

protected:
    friend class PhoneAuthProvider;

    // The work of each operation. Report with the Finish... calls, from any thread.
    virtual void BeginDependencyCheck(std::shared_ptr<AuthRequest> request) = 0;
    virtual void BeginSignIn(std::shared_ptr<AuthRequest> request, std::string email,
                             std::string password) = 0;
    virtual void BeginCreateUser(std::shared_ptr<AuthRequest> request, std::string email,
                                 std::string password) = 0;
    virtual void BeginReload(std::shared_ptr<AuthRequest> request, const Session& session) = 0;
    virtual void BeginUpdateProfile(std::shared_ptr<AuthRequest> request, const Session& session,
                                    std::string displayName) = 0;
    virtual void BeginDeleteUser(std::shared_ptr<AuthRequest> request,
                                 const Session& session) = 0;
    virtual void BeginSendEmailVerification(std::shared_ptr<AuthRequest> request,
                                            const Session& session) = 0;
    virtual void BeginSignInWithCredential(std::shared_ptr<AuthRequest> request,
                                           PhoneAuthCredential credential) = 0;
    virtual void BeginVerifyPhoneNumber(std::string phoneNumber, int timeoutMilliseconds,
                                        PhoneAuthCallbacks callbacks) = 0;
    // Tells the service a session is over (signed out, replaced or superseded); not awaited.
    virtual void EndSession(const Session& session) = 0;
    // Called by Poll() first, on the main thread: move outstanding work on.
    virtual void CollectFinished() {}
    // The signed-in session was taken, replaced or ended (an implementation remembers it).
    virtual void OnSessionChanged() {}

    // A sign-in or account creation succeeded with this session.
    void FinishSignIn(const std::shared_ptr<AuthRequest>& request, Session session);
    // A reload or profile update: the account's attributes as the service has them now.
    void FinishUser(const std::shared_ptr<AuthRequest>& request, AuthUser fresh);
    void FinishOk(const std::shared_ptr<AuthRequest>& request);
    // The account is gone; when it was the signed-in one, nobody is signed in any more.
    void FinishDeleted(const std::shared_ptr<AuthRequest>& request);
    void FinishError(const std::shared_ptr<AuthRequest>& request, AuthError error);
    void FinishCancelled(const std::shared_ptr<AuthRequest>& request, AuthError error);
    void FinishDependencyCheck(const std::shared_ptr<AuthRequest>& request,
                               AuthDependencyStatus status);

    // Runs `action` on the main thread at the next Poll(); safe from any thread.
    void Post(std::function<void()> action);
    // Runs `action` at the first Poll() at or after game time `time`; main thread only.
    void PostAt(double time, std::function<void()> action);
    double now() const { return now_; }

    // The session the service remembered from an earlier run, taken before the first Poll().
    void RestoreSession(Session session);
    // New tokens for the signed-in session (after a refresh).
    void UpdateTokens(std::string idToken, std::string refreshToken);
    const std::optional<Session>& session() const { return session_; }

private:
    std::shared_ptr<AuthRequest> MakeRequest();
    // A request on `user` that is not the signed-in user fails without reaching the service.
    bool RefuseUnlessCurrent(const std::shared_ptr<AuthRequest>& request,
                             const std::shared_ptr<AuthUser>& user);
    void Complete(AuthRequest& request, AuthRequest::Status status, AuthError error);
    void ApplySignIn(const std::shared_ptr<AuthRequest>& request, Session session);
    void DropSession();

    PhoneAuthProvider phoneProvider_;
    std::optional<Session> session_;
    // Every sign-in and sign-out takes the next number; a sign-in result is taken only when
    // nothing newer has changed the session since it started.
    uint64_t lastStarted_ = 0;
    uint64_t sessionNumber_ = 0;
    double now_ = 0;

    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    struct Timed {
        double time;
        std::function<void()> action;
    };
    std::vector<Timed> timed_;
};
