/*
 * Fills the record from the reply's JSON; a null or non-object `json` leaves every field at its
 * default.
 */
#include "backend/MerchantTokenReply.h"

#include "backend/LenientJson.h"

MerchantTokenReply MerchantTokenReply::FromJson(const Json& json) {
    MerchantTokenReply reply;
    lenient::Read(json, "access_token", reply.access_token);
    lenient::Read(json, "token_type", reply.token_type);
    lenient::Read(json, "expires_in", reply.expires_in);
    return reply;
}
