/*
 * Sorts a finished HTTP exchange into one of three kinds by checking the transfer, then the JSON,
 * then its code; the early returns leave kind at its default, Unreachable.
 */
#include "services/BackendReply.h"

#include <limits>

#include "services/HttpRequest.h"

BackendReply BackendReply::Read(const HttpRequest& http, size_t maxBytes, const std::string& what) {
    BackendReply reply;
    if (http.failed()) {
        reply.error = what + " could not be reached: " + http.error();
        return reply;
    }
    JsonParse parsed = ParseJson(http.responseBody(), maxBytes);
    if (!parsed.ok() || !parsed.value->is_object()) {
        reply.error = what + "'s reply could not be read";
        return reply;
    }
    // Must come before the Member calls, which search body; a refused reply therefore keeps its
    // body too.
    reply.body = std::move(*parsed.value);
    const Json* code = reply.Member("code");
    if (!code || !code->is_number_integer()) {
        reply.error = what + "'s reply could not be read";
        return reply;
    }
    const int64_t value = code->get<int64_t>();
    if (value == 0) {
        reply.kind = Kind::Ok;
        return reply;
    }
    reply.kind = Kind::Refused;
    // Narrowing is checked first, so a code of 3000000000 becomes -1 rather than wrapping to some
    // other code.
    reply.code = value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()
                     ? -1
                     : static_cast<int>(value);
    const Json* message = reply.Member("message");
    reply.error = what + " refused (code " + std::to_string(reply.code) + "): " +
                  (message && message->is_string() ? message->get<std::string>()
                                                   : std::string("no reason"));
    return reply;
}

// The pointer leads into body, so it must not be used after the reply is gone or its body is
// replaced.
const Json* BackendReply::Member(const char* name) const {
    const auto found = body.find(name);
    return found == body.end() ? nullptr : &*found;
}
