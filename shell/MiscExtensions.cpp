/*
 * Formats a byte count with the largest fitting unit of 1024 steps; 2047 is cut to "1KB", while
 * 5000000 is about 4.77 MB and rounds to "5MB".
 */
#include "shell/MiscExtensions.h"

#include <cmath>

std::string MiscExtensions::ToFileSize(int64_t size) {
    constexpr int64_t kKilo = 1024;
    if (size < kKilo) return std::to_string(size) + " bytes";
    if (size < kKilo * kKilo) return std::to_string(size / kKilo) + "KB";
    static constexpr const char* kUnits[] = {"MB", "GB", "TB", "PB", "EB"};
    // n = 2 for MB; the last unit takes everything from 1024^6 up.
    int unit = 0;
    int64_t divisor = kKilo * kKilo;
    // Stopping at unit 4 keeps the index inside kUnits and the divisor at 1024^6; another step
    // would overflow int64_t.
    while (unit < 4 && size / divisor >= kKilo) {
        divisor *= kKilo;
        ++unit;
    }
    const double amount = static_cast<double>(size) / static_cast<double>(divisor);
    return std::to_string(std::llround(amount)) + kUnits[unit];
}
