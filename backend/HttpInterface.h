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
    // The transfer failed: no connection, a time-out or an HTTP error status.
    virtual void UnknowError(const std::string& errorMsg) = 0;
};
