// Euler turns are made without the general axis-angle step; the result must not change by a bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/Quaternion.h"

using namespace engine;

namespace {

// Raw bits are compared because float equality takes -0 for +0 and never finds NaN equal to NaN;
// the angle list below holds both -0 and NaN.
std::vector<uint32_t> Bits(const Quaternion& q) {
    return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
            std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
}

// The reference result. Quaternion products do not commute, so the order y, x, z is part of what
// Euler has to match.
Quaternion ByAxisAngles(Vector3 degrees) {
    return Quaternion::AngleAxis(degrees.y, {0, 1, 0}) * Quaternion::AngleAxis(degrees.x, {1, 0, 0}) *
           Quaternion::AngleAxis(degrees.z, {0, 0, 1});
}

TEST(QuaternionEuler, IsBitForBitTheProductOfTheThreeAxisTurns) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Vector3> angles = {
        {0, 0, 0},      {-0.0f, 0, -0.0f}, {0, 180, 0},   {0, -180, 0},  {90, 90, 90},
        {0, 0, -12.5f}, {30, 0, 0},        {0, 360, 720}, {1e-30f, 0, 0}, {0, 1e7f, -3e6f},
        {0, 0, inf},    {std::nanf(""), 0, 0}};
    // The fixed seed makes the generator give the same sequence in each run, so a failing triple
    // can be met again; the message prints its angles.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> degrees(-720, 720);
    for (int i = 0; i < 2000; ++i) angles.push_back({degrees(random), degrees(random), degrees(random)});
    for (const Vector3& a : angles)
        EXPECT_EQ(Bits(Quaternion::Euler(a)), Bits(ByAxisAngles(a))) << a.x << " " << a.y << " " << a.z;
}

}  // namespace
