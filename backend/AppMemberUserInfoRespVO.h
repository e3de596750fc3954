#pragma once

#include <cstdint>
#include "services/Json.h"
#include <optional>
#include <string>

#include "backend/Level.h"

// Member information as the backend describes a member.
struct AppMemberUserInfoRespVO {
    int32_t id = 0;
    std::string nickname;
    std::string avatar;
    std::string mobile;
    int32_t sex = 0;
    int32_t point = 0;
    float balance = 0;
    int32_t experience = 0;
    Level level;
    std::optional<bool> brokerageEnabled;  // may be null

    static AppMemberUserInfoRespVO FromJson(const Json& json);
};
