#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/LenientJson.h"

// The reply envelope of the payment endpoints: the payload and, when the player has something
// to do in the browser, the page to open.
template <typename T>
struct ReturnDataPell {
    int32_t code = 0;
    std::optional<T> data;  // none when the reply has no readable "data"
    std::string message;
    bool has_page = false;
    std::string page_url;

    static ReturnDataPell FromJson(const Json& json) {
        ReturnDataPell envelope;
        lenient::Read(json, "code", envelope.code);
        lenient::ReadOptional(json, "data", envelope.data);
        lenient::Read(json, "message", envelope.message);
        lenient::Read(json, "has_page", envelope.has_page);
        lenient::Read(json, "page_url", envelope.page_url);
        return envelope;
    }
};
