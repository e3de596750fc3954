#pragma once

#include <string>

#include "engine/Log.h"

// The first captured line that holds a control character (a line break, an escape), which could
// forge a line of its own or move the terminal's cursor; empty when there is none.
inline std::string FirstForgeableLine(const engine::LogCapture& log) {
    for (const engine::LogCapture::Line& line : log.Lines())
        for (char c : line.text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return line.text;
    return {};
}
