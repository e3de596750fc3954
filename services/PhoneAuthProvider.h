#pragma once

#include <string>

#include "services/PhoneAuthCallbacks.h"

class IAuthService;

// The phone side of a sign-in service: sends one-time codes and turns a received code into a
// credential for IAuthService::SignInWithCredential.
class PhoneAuthProvider {
public:
    explicit PhoneAuthProvider(IAuthService& service) : service_(service) {}

    // Sends a code to `phoneNumber` (in full international form). The callbacks report on the
    // main thread, from the service's Poll(); after `timeoutMilliseconds` without an automatic
    // verification, codeAutoRetrievalTimeOut runs.
    void VerifyPhoneNumber(const std::string& phoneNumber, int timeoutMilliseconds,
                           PhoneAuthCallbacks callbacks);
    static PhoneAuthCredential GetCredential(std::string verificationId, std::string code) {
        return {std::move(verificationId), std::move(code)};
    }

private:
    IAuthService& service_;
};
