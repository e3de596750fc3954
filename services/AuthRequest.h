#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "services/AuthDependencyStatus.h"
#include "services/AuthError.h"
#include "services/AuthUser.h"

// One request of the sign-in service. It is handed out pending and completes on a later frame,
// when the service's Poll() hands it its result on the main thread; step routines simply
//   auto request = service.SignInWithEmailAndPassword(email, password);
//   co_await *request;
class AuthRequest {
public:
    enum class Status { Pending, Succeeded, Failed, Cancelled };

    Status status() const { return status_; }
    bool IsDone() const { return status_ != Status::Pending; }
    bool succeeded() const { return status_ == Status::Succeeded; }
    bool failed() const { return status_ == Status::Failed; }
    bool cancelled() const { return status_ == Status::Cancelled; }
    // Why it failed or was cancelled.
    const AuthError& error() const { return error_; }
    // A sign-in or an account creation: the user it signed in.
    const std::shared_ptr<AuthUser>& user() const { return user_; }
    // The start-up test: its outcome.
    AuthDependencyStatus dependencyStatus() const { return dependency_; }

private:
    friend class IAuthService;

    Status status_ = Status::Pending;
    AuthError error_;
    std::shared_ptr<AuthUser> user_;
    AuthDependencyStatus dependency_ = AuthDependencyStatus::UnavailableOther;
    uint64_t sessionNumber_ = 0;  // a sign-in: its place among sign-ins and sign-outs
};
