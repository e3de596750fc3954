/*
 * Collects the fields of a login request and writes them into a JSON object under keys equal to
 * the member names.
 */
#include "backend/AuthLoginReqVO.h"

#include <utility>

// Strings are taken by value and moved into place, so a caller passing temporaries pays for no
// copy.
AuthLoginReqVO::AuthLoginReqVO(std::string username, std::string password,
                               std::string captchaVerification, int32_t socialType,
                               std::string socialCode, std::string socialState,
                               bool socialCodeValid)
    : username(std::move(username)), password(std::move(password)),
      captchaVerification(std::move(captchaVerification)), socialType(socialType),
      socialCode(std::move(socialCode)), socialState(std::move(socialState)),
      socialCodeValid(socialCodeValid) {}

Json AuthLoginReqVO::ToJson() const {
    // Carries the password as it is, so this object must stay out of logs too.
    Json json = Json::object();
    json["username"] = username;
    json["password"] = password;
    json["captchaVerification"] = captchaVerification;
    json["socialType"] = socialType;
    json["socialCode"] = socialCode;
    json["socialState"] = socialState;
    json["socialCodeValid"] = socialCodeValid;
    return json;
}
