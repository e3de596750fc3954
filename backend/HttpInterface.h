#pragma once

#include "services/Json.h"
#include <string>

// The receiver of one backend request: exactly one of the three is called, on the main thread.
class HttpInterface {
public:
    virtual ~HttpInterface() = default;
    // The reply body as text.
    virtual void Success(const std::string& result) = 0;
    // The parsed reply of a request the backend answered with a failure code.
    virtual void Fail(const Json& json) = 0;
    // No answer that can be read came: the request could not be signed or written (nothing was
    // sent), the transfer failed (no connection, a time-out, an HTTP error status) or the reply
    // is not a JSON object. `errorMsg` says which.
    virtual void Unanswered(const std::string& errorMsg) = 0;
};
