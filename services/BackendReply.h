#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "services/Json.h"

class HttpRequest;

// A finished reply of gin-server's sign-in family ({"code":0,...} or {"code":N,"message":..}),
// read once for the clients that share its form (the coin ledger, the game opener).
struct BackendReply {
    enum class Kind { Unreachable, Refused, Ok };
    Kind kind = Kind::Unreachable;
    // Refused: the server's code (-1 for one out of range) and its message.
    int code = 0;
    // Unreachable or Refused: why, for a log line, naming `what` ("the coin ledger").
    std::string error;
    // Ok: the reply object.
    Json body;

    // A failed transfer, a reply over `maxBytes`, one that is no object or has no whole
    // `code` is Unreachable; a code other than 0 is Refused.
    static BackendReply Read(const HttpRequest& http, size_t maxBytes, const std::string& what);
    // Ok: the member `name`, none when absent.
    const Json* Member(const char* name) const;
};
