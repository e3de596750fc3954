/*
 * Checks that mouse and finger events are reduced to one gesture at a time. A press claims the
 * filter for its pointer id; until that pointer is released or focus is lost, other ids yield
 * nothing, and a call with nothing to report returns an empty optional.
 */
#include <gtest/gtest.h>

#include "engine/PointerFilter.h"

using engine::PointerFilter;
using Kind = PointerFilter::Kind;
using Event = PointerFilter::Event;

namespace {

TEST(PointerFilterTest, MouseGestureComesThroughInOrder) {
    PointerFilter filter;
    EXPECT_EQ(filter.Move(PointerFilter::kMouse, {5, 5}), std::nullopt);  // hovering
    EXPECT_EQ(filter.Down(PointerFilter::kMouse, {10, 10}), (Event{Kind::Down, {10, 10}}));
    EXPECT_EQ(filter.Move(PointerFilter::kMouse, {12, 10}), (Event{Kind::Move, {12, 10}}));
    EXPECT_EQ(filter.Move(PointerFilter::kMouse, {12, 10}), std::nullopt);  // no movement
    // The release carries its own point, with no separate move to it first.
    EXPECT_EQ(filter.Up(PointerFilter::kMouse, {15, 10}), (Event{Kind::Up, {15, 10}}));
    EXPECT_FALSE(filter.pressed());
}

TEST(PointerFilterTest, OnlyTheFirstFingerIsFollowed) {
    PointerFilter filter;
    ASSERT_TRUE(filter.Down(7, {1, 1}));
    EXPECT_EQ(filter.Down(8, {50, 50}), std::nullopt);
    // The mouse is just another pointer id here, so a held finger blocks it too.
    EXPECT_EQ(filter.Down(PointerFilter::kMouse, {50, 50}), std::nullopt);
    EXPECT_EQ(filter.Move(8, {60, 60}), std::nullopt);
    EXPECT_EQ(filter.Up(8, {60, 60}), std::nullopt);
    EXPECT_EQ(filter.Up(7, {2, 2}), (Event{Kind::Up, {2, 2}}));
    // Free again: the next finger starts a new gesture.
    EXPECT_EQ(filter.Down(8, {3, 3}), (Event{Kind::Down, {3, 3}}));
}

TEST(PointerFilterTest, LosingFocusReleasesAtTheLastPoint) {
    PointerFilter filter;
    EXPECT_EQ(filter.FocusLost(), std::nullopt);
    filter.Down(PointerFilter::kMouse, {10, 10});
    filter.Move(PointerFilter::kMouse, {40, 30});
    // FocusLost takes no point, so the one from the last move is used.
    EXPECT_EQ(filter.FocusLost(), (Event{Kind::Up, {40, 30}}));
    // The late release of the button belongs to no gesture any more.
    EXPECT_EQ(filter.Up(PointerFilter::kMouse, {41, 30}), std::nullopt);
}

}  // namespace
