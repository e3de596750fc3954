#pragma once

#include "services/Json.h"

// Recognises the failure codes every endpoint can return, for Fail handlers.
class FailPubDo {
public:
    // True for the common codes (400, 401, 406, 407, 1004003000), with their log line.
    static bool IsCommonFailure(const Json& json);
};
