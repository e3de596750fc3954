/*
 * Checks how long a frame loop should still wait after a frame's work, with and without vsync, and
 * how the scene's time step is bounded.
 */
#include <gtest/gtest.h>

#include "engine/FramePacer.h"

using engine::FramePacer;

namespace {

TEST(FramePacerTest, WithoutVsyncCapsAtTheTargetRate) {
    FramePacer pacer(60, false);
    EXPECT_NEAR(pacer.WaitAfter(0.004), 1.0 / 60 - 0.004, 1e-9);
    EXPECT_NEAR(pacer.WaitAfter(0.015), 1.0 / 60 - 0.015, 1e-9);
    EXPECT_EQ(pacer.WaitAfter(0.020), 0);  // already late
}

TEST(FramePacerTest, WithVsyncWaitsOnlyWhenPresentingDidNotWait) {
    FramePacer pacer(60, true);
    EXPECT_EQ(pacer.WaitAfter(0.0160), 0);  // the display paced it
    // Ten milliseconds still counts as paced by the display, although a 60 Hz frame lasts 16.7;
    // two does not, so the pacer asks for the remaining 14.7.
    EXPECT_EQ(pacer.WaitAfter(0.0100), 0);
    EXPECT_NEAR(pacer.WaitAfter(0.002), 1.0 / 60 - 0.002, 1e-9);  // vsync ignored
}

TEST(FramePacerTest, SceneDeltaIsClampedAfterStalls) {
    EXPECT_FLOAT_EQ(FramePacer::SceneDelta(0.016), 0.016f);
    EXPECT_FLOAT_EQ(FramePacer::SceneDelta(3.0), FramePacer::kMaxDelta);
    EXPECT_FLOAT_EQ(FramePacer::SceneDelta(-0.5), 0);  // a clock stepping back
}

}  // namespace
