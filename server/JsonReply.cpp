#include "server/JsonReply.h"

namespace server {

void JsonReply::Send(httplib::Response& res, int httpStatus, const Json& body) {
    res.status = httpStatus;
    // Replace: invalid UTF-8 from a request echoed in a message must not make dump() throw.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void JsonReply::SendFailure(httplib::Response& res, int httpStatus, ReplyCode code,
                            const std::string& message) {
    res.status = httpStatus;
    res.set_content(FailureText(static_cast<int>(code), message),
                    "application/json; charset=utf-8");
}

std::string JsonReply::FailureText(int code, const std::string& message) {
    return Json{{"code", code}, {"message", message}, {"msg", message}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> JsonReply::ReadObject(const httplib::Request& req,
                                                    httplib::Response& res, bool emptyIsObject) {
    if (req.body.empty() && emptyIsObject) return nlohmann::json::object();
    auto parsed = nlohmann::json::parse(req.body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        SendFailure(res, 400, ReplyCode::BadRequest, "the body is not valid JSON");
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        SendFailure(res, 400, ReplyCode::BadRequest, "the body must be a JSON object");
        return std::nullopt;
    }
    return parsed;
}

}  // namespace server
