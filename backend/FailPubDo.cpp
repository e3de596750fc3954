/*
 * Sorts a failure reply by its code, so that a handler can tell the common failures from its own.
 */
#include "backend/FailPubDo.h"

#include <cstdint>

#include "backend/LenientJson.h"
#include "engine/Log.h"

bool FailPubDo::IsCommonFailure(const Json& json) {
    int32_t code = 0;
    lenient::Read(json, "code", code);
    switch (code) {
        case 400:
        case 406:
        case 1004003000:
            engine::Log::Info("Login name or psd error!");
            return true;
        case 401:
            engine::Log::Info("User notLogin Show Login UI!");
            return true;
        // Counts as common like the others, but writes no log line.
        case 407:
            return true;
        default:
            return false;
    }
}
