#pragma once

#include <functional>
#include <string>

// A code a player typed (or the device read) for a phone sign-in, with the id the service gave
// when it sent the code.
struct PhoneAuthCredential {
    std::string verificationId;
    std::string code;
};

// What the service reports while it verifies a phone number; each runs on the main thread.
struct PhoneAuthCallbacks {
    // The device verified the number by itself, without a typed code.
    std::function<void(const PhoneAuthCredential&)> verificationCompleted;
    std::function<void(const std::string& error)> verificationFailed;
    std::function<void(const std::string& verificationId, const std::string& resendToken)>
        codeSent;
    // The wait for an automatic verification is over; a typed code is still accepted.
    std::function<void(const std::string& verificationId)> codeAutoRetrievalTimeOut;
};
