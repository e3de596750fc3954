#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/LenientJson.h"

// The reply envelope of the member endpoints.
template <typename T>
struct ReturnData {
    int32_t code = 0;
    std::optional<T> data;  // none when the reply has no readable "data"
    std::string msg;

    static ReturnData FromJson(const Json& json) {
        ReturnData envelope;
        lenient::Read(json, "code", envelope.code);
        lenient::ReadOptional(json, "data", envelope.data);
        lenient::Read(json, "msg", envelope.msg);
        return envelope;
    }
};
