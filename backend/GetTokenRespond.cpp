/*
 * Copies the token reply into a record; a member that is missing or unusable leaves its field's
 * default.
 */
#include "backend/GetTokenRespond.h"

#include "backend/LenientJson.h"

GetTokenRespond GetTokenRespond::FromJson(const Json& json) {
    GetTokenRespond reply;
    lenient::Read(json, "access_token", reply.access_token);
    lenient::Read(json, "token_type", reply.token_type);
    lenient::Read(json, "expires_in", reply.expires_in);
    return reply;
}
