#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The pixels of a window at one moment, top row first, and what the test asks of them.
struct WindowPicture {
    struct Rgb {
        int r = 0;
        int g = 0;
        int b = 0;
    };

    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    // Black outside the picture.
    Rgb At(int x, int y) const;
    // An uncompressed PNG, for the person who looks at a run afterwards.
    bool SavePng(const std::filesystem::path& file) const;
};
