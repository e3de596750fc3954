#pragma once

// Card faces from card codes ("7H 8H 9H") and back, for the tests of the rules.

#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "rules/CardFace.h"

inline std::vector<CardFace> Faces(const std::string& codes) {
    std::istringstream in(codes);
    std::vector<CardFace> faces;
    for (std::string code; in >> code;) {
        const std::optional<CardFace> face = rules::ParseFaceCode(code);
        EXPECT_TRUE(face.has_value()) << code;
        if (face) faces.push_back(*face);
    }
    return faces;
}

inline std::string Codes(std::span<const CardFace> faces) {
    std::string out;
    for (const CardFace& face : faces) out += (out.empty() ? "" : " ") + rules::FaceCode(face);
    return out;
}

// The faces at these positions of `faces`.
inline std::vector<CardFace> At(std::span<const CardFace> faces,
                                std::span<const uint8_t> positions) {
    std::vector<CardFace> picked;
    for (const uint8_t position : positions) picked.push_back(faces[position]);
    return picked;
}
