/*
 * Turns each account operation into a request that a Begin... override works on and a Finish...
 * call reports on. The Finish calls only queue an action under the mutex; Poll runs the queue on
 * its own thread, where requests are completed and the session is changed. Sign-ins and sign-outs
 * draw on one running number that decides whether a late result is still wanted, while operations
 * on a user must first pass the check that this user is signed in.
 */
#include "services/IAuthService.h"

#include <algorithm>
#include <utility>

void PhoneAuthProvider::VerifyPhoneNumber(const std::string& phoneNumber,
                                          int timeoutMilliseconds,
                                          PhoneAuthCallbacks callbacks) {
    service_.BeginVerifyPhoneNumber(phoneNumber, timeoutMilliseconds, std::move(callbacks));
}

std::shared_ptr<AuthRequest> IAuthService::MakeRequest() {
    return std::make_shared<AuthRequest>();
}

std::shared_ptr<AuthRequest> IAuthService::CheckAndFixDependencies() {
    auto request = MakeRequest();
    BeginDependencyCheck(request);
    return request;
}

std::shared_ptr<AuthUser> IAuthService::CurrentUser() const {
    return session_ ? session_->user : nullptr;
}

std::string IAuthService::IdToken() const {
    return session_ ? session_->idToken : std::string();
}

// Callers may dereference session_ only after a false result. Users are compared by pointer, so a
// copy with the same details is refused. user_ is set either way, because FinishUser,
// FinishDeleted and FinishError read it later.
bool IAuthService::RefuseUnlessCurrent(const std::shared_ptr<AuthRequest>& request,
                                       const std::shared_ptr<AuthUser>& user) {
    request->user_ = user;
    if (user && session_ && session_->user == user) return false;
    FinishError(request, AuthError::Auth(AuthErrorCode::NoSignedInUser,
                                         "that user is not signed in"));
    return true;
}

std::shared_ptr<AuthRequest> IAuthService::ReloadUser(const std::shared_ptr<AuthUser>& user) {
    auto request = MakeRequest();
    if (!RefuseUnlessCurrent(request, user)) BeginReload(request, *session_);
    return request;
}

std::shared_ptr<AuthRequest> IAuthService::SignInWithEmailAndPassword(std::string email,
                                                                      std::string password) {
    auto request = MakeRequest();
    // Numbered before the work begins, so the order of starting counts and not the order of the
    // answers. Account creation and credential sign-in draw on the same counter.
    request->sessionNumber_ = ++lastStarted_;
    BeginSignIn(request, std::move(email), std::move(password));
    return request;
}

std::shared_ptr<AuthRequest> IAuthService::CreateUserWithEmailAndPassword(std::string email,
                                                                          std::string password) {
    auto request = MakeRequest();
    request->sessionNumber_ = ++lastStarted_;
    BeginCreateUser(request, std::move(email), std::move(password));
    return request;
}

std::shared_ptr<AuthRequest> IAuthService::SignInWithCredential(
    const PhoneAuthCredential& credential) {
    auto request = MakeRequest();
    request->sessionNumber_ = ++lastStarted_;
    BeginSignInWithCredential(request, credential);
    return request;
}

std::shared_ptr<AuthRequest> IAuthService::UpdateUserProfile(
    const std::shared_ptr<AuthUser>& user, std::string displayName) {
    auto request = MakeRequest();
    if (!RefuseUnlessCurrent(request, user))
        BeginUpdateProfile(request, *session_, std::move(displayName));
    return request;
}

std::shared_ptr<AuthRequest> IAuthService::DeleteUser(const std::shared_ptr<AuthUser>& user) {
    auto request = MakeRequest();
    if (!RefuseUnlessCurrent(request, user)) BeginDeleteUser(request, *session_);
    return request;
}

std::shared_ptr<AuthRequest> IAuthService::SendEmailVerification(
    const std::shared_ptr<AuthUser>& user) {
    auto request = MakeRequest();
    if (!RefuseUnlessCurrent(request, user)) BeginSendEmailVerification(request, *session_);
    return request;
}

// With lastStarted_ at 3 both numbers become 4: results of attempts 1 to 3 are then refused in
// ApplySignIn, and the next sign-in, number 5, is taken. This holds even when nobody is signed in
// yet.
void IAuthService::SignOut() {
    // Also makes every sign-in still under way stale.
    sessionNumber_ = lastStarted_ = lastStarted_ + 1;
    if (!session_) return;
    DropSession();
}

void IAuthService::DropSession() {
    const Session ended = std::move(*session_);
    // Needs a session to be present. It is cleared before the hooks and listeners run, so they
    // already see no current user, while the moved copy still has the tokens for EndSession.
    session_.reset();
    EndSession(ended);
    OnSessionChanged();
    StateChanged.Invoke();
}

void IAuthService::RestoreSession(Session session) {
    // Raises neither OnSessionChanged nor StateChanged.
    session_ = std::move(session);
}

void IAuthService::UpdateTokens(std::string idToken, std::string refreshToken) {
    if (!session_) return;
    session_->idToken = std::move(idToken);
    session_->refreshToken = std::move(refreshToken);
    // The user is still the same, so StateChanged is not raised.
    OnSessionChanged();
}

void IAuthService::Complete(AuthRequest& request, AuthRequest::Status status, AuthError error) {
    // The first outcome stands; later ones are dropped.
    if (request.IsDone()) return;
    request.status_ = status;
    request.error_ = std::move(error);
}

void IAuthService::ApplySignIn(const std::shared_ptr<AuthRequest>& request, Session session) {
    // If attempt 2 was taken first, sessionNumber_ is 2 and attempt 1 is refused, as 1 <= 2. If
    // attempt 1 answers first it is taken, and attempt 2 replaces it later. A newer attempt that
    // failed does not block an older one.
    if (request->sessionNumber_ <= sessionNumber_) {
        EndSession(session);
        Complete(*request, AuthRequest::Status::Cancelled,
                 AuthError::Auth(AuthErrorCode::Superseded,
                                 "a newer sign-in or a sign-out came first"));
        return;
    }
    sessionNumber_ = request->sessionNumber_;
    if (session_) EndSession(*session_);
    session_ = std::move(session);
    request->user_ = session_->user;
    Complete(*request, AuthRequest::Status::Succeeded, {});
    OnSessionChanged();
    StateChanged.Invoke();
}

void IAuthService::FinishSignIn(const std::shared_ptr<AuthRequest>& request, Session session) {
    Post([this, request, session = std::move(session)]() mutable {
        ApplySignIn(request, std::move(session));
    });
}

void IAuthService::FinishUser(const std::shared_ptr<AuthRequest>& request, AuthUser fresh) {
    Post([this, request, fresh = std::move(fresh)] {
        // Written into the existing object, so all holders of this user see the new attributes and
        // the pointer comparison with the session's user still holds.
        if (request->user_) *request->user_ = fresh;
        Complete(*request, AuthRequest::Status::Succeeded, {});
    });
}

void IAuthService::FinishOk(const std::shared_ptr<AuthRequest>& request) {
    Post([this, request] {
        Complete(*request, AuthRequest::Status::Succeeded, {});
    });
}

void IAuthService::FinishDeleted(const std::shared_ptr<AuthRequest>& request) {
    Post([this, request] {
        Complete(*request, AuthRequest::Status::Succeeded, {});
        // Compared again, since another user may have signed in while the deletion was under way.
        if (session_ && request->user_ == session_->user) DropSession();
    });
}

void IAuthService::FinishError(const std::shared_ptr<AuthRequest>& request, AuthError error) {
    Post([this, request, error = std::move(error)] {
        // The service no longer knows this session (expired, signed out elsewhere, account
        // deleted): the user is signed out here too.
        const bool sessionGone = error.isAuthError && error.code == AuthErrorCode::InvalidSession;
        Complete(*request, AuthRequest::Status::Failed, error);
        if (sessionGone && session_ && request->user_ == session_->user) DropSession();
    });
}

void IAuthService::FinishCancelled(const std::shared_ptr<AuthRequest>& request,
                                   AuthError error) {
    Post([this, request, error = std::move(error)] {
        Complete(*request, AuthRequest::Status::Cancelled, error);
    });
}

void IAuthService::FinishDependencyCheck(const std::shared_ptr<AuthRequest>& request,
                                         AuthDependencyStatus status) {
    Post([this, request, status] {
        // Succeeded only says that the check has run; its finding is in dependency_.
        request->dependency_ = status;
        Complete(*request, AuthRequest::Status::Succeeded, {});
    });
}

void IAuthService::Post(std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(action));
}

void IAuthService::PostAt(double time, std::function<void()> action) {
    timed_.push_back({time, std::move(action)});
}

void IAuthService::Poll(double now) {
    now_ = now;
    // Comes before the swap, so results posted in here are handed out in this same Poll.
    CollectFinished();
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(postedMutex_);
        // The actions run after the lock is released, so they may call Post themselves without a
        // deadlock; what they post waits for the next Poll.
        due.swap(posted_);
    }
    for (auto& action : due) action();

    std::vector<Timed> timedDue;
    // Due actions run in the order they were added, not by time: with now at 10 and entries for 9,
    // 12 and 7, those for 9 and 7 run and 12 stays. They leave timed_ first, so an action may call
    // PostAt without disturbing the loop.
    auto firstLater = std::stable_partition(timed_.begin(), timed_.end(),
                                            [now](const Timed& t) { return t.time <= now; });
    std::move(timed_.begin(), firstLater, std::back_inserter(timedDue));
    timed_.erase(timed_.begin(), firstLater);
    for (auto& t : timedDue) t.action();
}
