/*
 * Fills a member record from a backend JSON object, handing each key and its matching field to the
 * lenient reader.
 */
#include "backend/AppMemberUserInfoRespVO.h"

#include "backend/LenientJson.h"

AppMemberUserInfoRespVO AppMemberUserInfoRespVO::FromJson(const Json& json) {
    AppMemberUserInfoRespVO info;
    lenient::Read(json, "id", info.id);
    lenient::Read(json, "nickname", info.nickname);
    lenient::Read(json, "avatar", info.avatar);
    lenient::Read(json, "mobile", info.mobile);
    lenient::Read(json, "sex", info.sex);
    lenient::Read(json, "point", info.point);
    lenient::Read(json, "balance", info.balance);
    lenient::Read(json, "experience", info.experience);
    lenient::Read(json, "level", info.level);
    // The target is an optional, so an unset value stays distinct from false.
    lenient::Read(json, "brokerageEnabled", info.brokerageEnabled);
    return info;
}
