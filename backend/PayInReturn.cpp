/*
 * Turns a deposit order from JSON into a record and the record into text for logs. Reading is
 * lenient, so an order can come out with fields empty or zero, and ToText writes those too.
 */
#include "backend/PayInReturn.h"

#include "backend/LenientJson.h"

PayInReturn PayInReturn::FromJson(const Json& json) {
    PayInReturn order;
    lenient::Read(json, "Id", order.Id);
    lenient::Read(json, "MerchantId", order.MerchantId);
    lenient::Read(json, "MerchantOrderId", order.MerchantOrderId);
    lenient::Read(json, "Amount", order.Amount);
    lenient::Read(json, "ChannelId", order.ChannelId);
    // Stays 0, which is not the paid status, when the reply holds no whole number here.
    lenient::Read(json, "Status", order.Status);
    lenient::Read(json, "StatusDesc", order.StatusDesc);
    lenient::Read(json, "PayRate", order.PayRate);
    lenient::Read(json, "PayFee", order.PayFee);
    lenient::Read(json, "PayCode", order.PayCode);
    lenient::Read(json, "CreateTime", order.CreateTime);
    return order;
}

std::string PayInReturn::ToText() const {
    Json json = {
        {"Id", Id},           {"MerchantId", MerchantId}, {"MerchantOrderId", MerchantOrderId},
        {"Amount", Amount},   {"ChannelId", ChannelId},   {"Status", Status},
        {"StatusDesc", StatusDesc}, {"PayRate", PayRate}, {"PayFee", PayFee},
        {"PayCode", PayCode}, {"CreateTime", CreateTime}};
    // The replace handler puts U+FFFD in place of invalid UTF-8, on which the default handler
    // would throw; -1 keeps the text on one line.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}
