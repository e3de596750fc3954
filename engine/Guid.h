#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// A random (version 4) globally unique identifier.
class Guid {
public:
    static Guid NewGuid();

    std::string ToString() const;  // 8-4-4-4-12 lower-case hexadecimal
    size_t Hash() const;
    bool operator==(const Guid&) const = default;

private:
    std::array<uint8_t, 16> bytes_{};
};

}  // namespace engine
