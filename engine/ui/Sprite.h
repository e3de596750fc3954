#pragma once

#include <string>

#include "engine/Vector2.h"

namespace engine {

// A picture by asset path, with its natural size in design units. Plain data: the window
// backend loads and draws the file; headless runs only compare paths.
struct Sprite {
    std::string path;  // e.g. "Cards/0/hearts/hearts_Queen"
    Vector2 size;

    bool empty() const { return path.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
