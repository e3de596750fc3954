/*
 * Answers each authentication request without contacting any service. The dependency check
 * finishes with the not-configured status, and the requests that go through Refuse finish as an
 * error carrying kReason. Credential sign-in finishes as cancelled with that same text, and phone
 * verification, which has no request object, reports it through its callback. No state is kept
 * between calls, so their order does not matter.
 */
#include "services/UnconfiguredAuthService.h"

#include <utility>

namespace {
const char* const kReason = "no sign-in service is set up for this game";
}

void UnconfiguredAuthService::Refuse(const std::shared_ptr<AuthRequest>& request) {
    FinishError(request, AuthError::Other(kReason));
}

void UnconfiguredAuthService::BeginDependencyCheck(std::shared_ptr<AuthRequest> request) {
    FinishDependencyCheck(request, AuthDependencyStatus::UnavailableNotConfigured);
}

void UnconfiguredAuthService::BeginSignIn(std::shared_ptr<AuthRequest> request, std::string,
                                          std::string) {
    Refuse(request);
}

void UnconfiguredAuthService::BeginCreateUser(std::shared_ptr<AuthRequest> request, std::string,
                                              std::string) {
    Refuse(request);
}

void UnconfiguredAuthService::BeginReload(std::shared_ptr<AuthRequest> request, const Session&) {
    Refuse(request);
}

void UnconfiguredAuthService::BeginUpdateProfile(std::shared_ptr<AuthRequest> request,
                                                 const Session&, std::string) {
    Refuse(request);
}

void UnconfiguredAuthService::BeginDeleteUser(std::shared_ptr<AuthRequest> request,
                                              const Session&) {
    Refuse(request);
}

void UnconfiguredAuthService::BeginSendEmailVerification(std::shared_ptr<AuthRequest> request,
                                                         const Session&) {
    Refuse(request);
}

// Ends through FinishCancelled instead of Refuse, so this request closes as cancelled while still
// carrying the reason.
void UnconfiguredAuthService::BeginSignInWithCredential(std::shared_ptr<AuthRequest> request,
                                                        PhoneAuthCredential) {
    FinishCancelled(request, AuthError::Other(kReason));
}

void UnconfiguredAuthService::BeginVerifyPhoneNumber(std::string, int,
                                                     PhoneAuthCallbacks callbacks) {
    // The callbacks are moved into the posted closure because the parameter is gone once this
    // method returns. An empty verificationFailed is skipped, since calling an empty std::function
    // throws.
    Post([callbacks = std::move(callbacks)] {
        if (callbacks.verificationFailed) callbacks.verificationFailed(kReason);
    });
}
