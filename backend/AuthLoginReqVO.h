#pragma once

#include <cstdint>
#include "services/Json.h"
#include <string>

// A member login request. Holds a password: never log it.
struct AuthLoginReqVO {
    std::string username;
    std::string password;
    std::string captchaVerification;
    int32_t socialType = 0;
    std::string socialCode;
    std::string socialState;
    bool socialCodeValid = false;

    AuthLoginReqVO(std::string username, std::string password, std::string captchaVerification,
                   int32_t socialType, std::string socialCode, std::string socialState,
                   bool socialCodeValid);

    // The request body, members in the order above.
    Json ToJson() const;
};
