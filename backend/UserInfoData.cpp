/*
 * Maps a JSON object onto a UserInfoData record, one read per field. The key strings are the names
 * looked up in the JSON, independent of the field names, so renaming a field must leave its string
 * alone, and a new field needs its own read.
 */
#include "backend/UserInfoData.h"

#include "backend/LenientJson.h"

UserInfoData UserInfoData::FromJson(const Json& json) {
    UserInfoData user;
    lenient::Read(json, "Id", user.Id);
    lenient::Read(json, "Username", user.Username);
    lenient::Read(json, "Nickname", user.Nickname);
    lenient::Read(json, "Remark", user.Remark);
    lenient::Read(json, "DeptId", user.DeptId);
    lenient::Read(json, "DeptName", user.DeptName);
    lenient::Read(json, "PostIds", user.PostIds);
    lenient::Read(json, "Email", user.Email);
    lenient::Read(json, "Mobile", user.Mobile);
    lenient::Read(json, "Sex", user.Sex);
    lenient::Read(json, "Avatar", user.Avatar);
    lenient::Read(json, "Status", user.Status);
    lenient::Read(json, "LoginIp", user.LoginIp);
    lenient::Read(json, "LoginDate", user.LoginDate);
    lenient::Read(json, "CreateTime", user.CreateTime);
    return user;
}
