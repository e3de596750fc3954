#pragma once

#include <cstdint>
#include <string>

class MiscExtensions {
public:
    MiscExtensions() = delete;

    // A byte count for people: "512 bytes", "1KB", "3MB" ... "1EB" (the numbers from MB up are
    // rounded, KB are whole kilobytes).
    static std::string ToFileSize(int64_t size);
};
