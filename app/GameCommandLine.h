#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/WindowOptions.h"

// gin-rummy's command line: the window's options (engine::WindowOptions) and --backend URL.
// It is read and checked whole before the game starts anything, so that a bad command line
// leaves the data folder as it was and prints nothing but its one error line.
struct GameCommandLine {
    engine::WindowOptions window;
    // The backend's base address (http or https, no trailing "/"); none: the setting or the
    // built-in one.
    std::optional<std::string> backend;

    // Reads `args` (without the program name) over the defaults already set; false with `error`
    // set for an unknown or repeated option, a missing or bad value.
    bool Read(const std::vector<std::string>& args, std::string& error);
};
