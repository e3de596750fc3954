#include <gtest/gtest.h>

#include <vector>

#include "engine/DirtyRegion.h"

using engine::DirtyRegion;
using engine::PixelRect;
using Steps = std::vector<DirtyRegion::Step>;
using Rects = std::vector<PixelRect>;

namespace {

const PixelRect kCanvas{0, 0, 1920, 1080};

class DirtyRegionTest : public ::testing::Test {
protected:
    // The table: a background, a card and a label apart from each other.
    const Steps table = {{1, kCanvas}, {2, {100, 100, 190, 271}}, {3, {1000, 500, 120, 40}}};
    DirtyRegion region;

    void SetUp() override { ASSERT_EQ(region.Update(table, kCanvas), Rects{kCanvas}); }
};

TEST_F(DirtyRegionTest, AnUnchangedFrameRedrawsNothing) {
    EXPECT_TRUE(region.Update(table, kCanvas).empty());
    EXPECT_TRUE(region.Update(table, kCanvas).empty());
}

TEST_F(DirtyRegionTest, ARedrawIsForcedByInvalidateOrAnotherCanvas) {
    region.Invalidate();
    EXPECT_EQ(region.Update(table, kCanvas), Rects{kCanvas});
    const PixelRect smaller{0, 0, 1280, 720};
    EXPECT_EQ(region.Update(table, smaller), Rects{smaller});
}

TEST_F(DirtyRegionTest, AChangedStepMarksItsPixels) {
    Steps changed = table;
    changed[2].key = 33;  // the label's text changed
    EXPECT_EQ(region.Update(changed, kCanvas), Rects{table[2].bounds});
}

TEST_F(DirtyRegionTest, AMovedStepMarksWhereItWasAndWhereItIs) {
    Steps moved = table;
    moved[1].bounds = {1500, 700, 190, 271};
    const Rects rects = region.Update(moved, kCanvas);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], moved[1].bounds);
    EXPECT_EQ(rects[1], table[1].bounds);
}

TEST_F(DirtyRegionTest, StepsThatComeOrGoMarkTheirPixels) {
    Steps more = table;
    more.push_back({4, {300, 300, 50, 50}});
    EXPECT_EQ(region.Update(more, kCanvas), Rects{more[3].bounds});
    EXPECT_EQ(region.Update(table, kCanvas), Rects{more[3].bounds});
}

TEST_F(DirtyRegionTest, OneOfSeveralEqualStepsGoingIsSeen) {
    // A pile of identical cards at one place: one of them is taken.
    const PixelRect pile{700, 400, 190, 271};
    Steps three = table;
    for (int i = 0; i < 3; ++i) three.push_back({7, pile});
    region.Update(three, kCanvas);
    Steps two = three;
    two.pop_back();
    EXPECT_EQ(region.Update(two, kCanvas), Rects{pile});
    EXPECT_TRUE(region.Update(two, kCanvas).empty());
}

TEST_F(DirtyRegionTest, StepsDrawnInAnotherOrderMarkTheirOverlap) {
    Steps fan = {{1, kCanvas}, {2, {100, 100, 190, 271}}, {3, {150, 100, 190, 271}}};
    region.Update(fan, kCanvas);
    Steps reordered = {fan[0], fan[2], fan[1]};
    const Rects rects = region.Update(reordered, kCanvas);
    ASSERT_EQ(rects.size(), 1u);
    // The card now drawn later than before: redrawing its rectangle covers the overlap.
    EXPECT_EQ(rects[0], fan[1].bounds);
}

TEST_F(DirtyRegionTest, MarksOutsideTheCanvasAreCutOff) {
    Steps flying = table;
    flying.push_back({9, {-100, -50, 190, 271}});
    EXPECT_EQ(region.Update(flying, kCanvas), (Rects{{0, 0, 90, 221}}));
    flying.back().bounds = {-500, -500, 100, 100};  // gone from view: nothing to draw
    EXPECT_EQ(region.Update(flying, kCanvas), (Rects{{0, 0, 90, 221}}));
}

TEST_F(DirtyRegionTest, ManyOrLargeMarksBecomeOneRedraw) {
    Steps scattered = table;
    for (int i = 0; i < 30; ++i) scattered.push_back({100u + i, {i * 60, 900, 10, 10}});
    EXPECT_EQ(region.Update(scattered, kCanvas), (Rects{{0, 900, 29 * 60 + 10, 10}}));

    Steps large = table;
    large.push_back({5, {0, 0, 1500, 1000}});
    EXPECT_EQ(region.Update(large, kCanvas), Rects{kCanvas});
}

TEST(DirtyRegionAddTest, MergesEveryRectangleItReachesAndNoOther) {
    Rects rects;
    DirtyRegion::Add(rects, {0, 0, 10, 10});
    DirtyRegion::Add(rects, {20, 0, 10, 10});
    DirtyRegion::Add(rects, {100, 100, 5, 5});
    DirtyRegion::Add(rects, {0, 0, 0, 50});  // empty: adds nothing
    ASSERT_EQ(rects.size(), 3u);
    // Bridging the first two: their union then also reaches nothing else.
    DirtyRegion::Add(rects, {5, 5, 20, 2});
    EXPECT_EQ(rects, (Rects{{100, 100, 5, 5}, {0, 0, 30, 10}}));
}

TEST(DirtyRegionAddTest, MergesWhatOnlyTheUnionReaches) {
    // A tall and a small rectangle; a wide one meets the tall one, and their union the small.
    Rects rects = {{0, 0, 10, 100}, {90, 80, 10, 10}};
    DirtyRegion::Add(rects, {5, 0, 100, 10});
    EXPECT_EQ(rects, (Rects{{0, 0, 105, 100}}));
}

}  // namespace
