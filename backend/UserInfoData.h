/*
 * Plain record of one user plus a factory that fills it from JSON. The numbers carry initialisers,
 * so a default-constructed record holds zeros and empty texts, not indeterminate values.
 */
#pragma once

#include <cstdint>
#include "services/Json.h"
#include <string>

// User information as the backend's administration side describes a user.
struct UserInfoData {
    int32_t Id = 0;
    std::string Username;
    std::string Nickname;
    std::string Remark;
    int32_t DeptId = 0;
    std::string DeptName;
    int32_t PostIds = 0;
    std::string Email;
    std::string Mobile;
    int32_t Sex = 0;
    std::string Avatar;
    int32_t Status = 0;
    std::string LoginIp;
    std::string LoginDate;
    std::string CreateTime;

    static UserInfoData FromJson(const Json& json);
};
