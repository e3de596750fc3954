/*
 * Implements the authentication interface for a game with no sign-in backend by overriding each
 * Begin step with one that finishes in failure. The base hands every step a shared request, and
 * the override must finish that request or its caller would be left waiting. Phone verification is
 * the exception: it gets callbacks in place of a request.
 */
#pragma once

#include "services/IAuthService.h"

// Stands in where no sign-in service was set up: the start-up test reports it unavailable and
// every request fails with a clear reason.
class UnconfiguredAuthService : public IAuthService {
protected:
    void BeginDependencyCheck(std::shared_ptr<AuthRequest> request) override;
    void BeginSignIn(std::shared_ptr<AuthRequest> request, std::string email,
                     std::string password) override;
    void BeginCreateUser(std::shared_ptr<AuthRequest> request, std::string email,
                         std::string password) override;
    void BeginReload(std::shared_ptr<AuthRequest> request, const Session& session) override;
    void BeginUpdateProfile(std::shared_ptr<AuthRequest> request, const Session& session,
                            std::string displayName) override;
    void BeginDeleteUser(std::shared_ptr<AuthRequest> request, const Session& session) override;
    void BeginSendEmailVerification(std::shared_ptr<AuthRequest> request,
                                    const Session& session) override;
    void BeginSignInWithCredential(std::shared_ptr<AuthRequest> request,
                                   PhoneAuthCredential credential) override;
    void BeginVerifyPhoneNumber(std::string phoneNumber, int timeoutMilliseconds,
                                PhoneAuthCallbacks callbacks) override;
    // Nothing to tear down: no override here ever completes a sign-in, so this class opens no
    // session of its own.
    void EndSession(const Session&) override {}

private:
    void Refuse(const std::shared_ptr<AuthRequest>& request);
};
