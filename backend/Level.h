/*
 * Plain value record; zero or empty text is what an unread member leaves.
 */
#pragma once

#include <cstdint>
#include "services/Json.h"
#include <string>

// A member's level.
struct Level {
    int32_t id = 0;
    std::string name;
    int32_t level = 0;
    std::string icon;

    static Level FromJson(const Json& json);
};
