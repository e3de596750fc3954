#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"

namespace engine {

// The list of pictures in an asset folder: one line per picture with its asset path, its size
// in design units and, for pictures drawn nine-sliced, the width of their fixed border in
// design units. The picture itself is the file at the path plus ".png"; its pixel size may be
// any multiple of the design size (cards are drawn at twice their size for sharpness).
//
//   # comment
//   Cards/0/hearts/hearts_Queen 190 271.25
//   UI/panel 340 190 24
class SpriteManifest {
public:
    static constexpr const char* kFileName = "sprites.txt";

    struct Entry {
        std::string path;
        Vector2 size;
        float border = 0;
        bool operator==(const Entry&) const = default;
    };

    // Malformed lines are logged with their line number and skipped.
    static std::vector<Entry> Parse(std::string_view text);
    static std::string Format(const std::vector<Entry>& entries);
};

}  // namespace engine
