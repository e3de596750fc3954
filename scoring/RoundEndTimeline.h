#pragma once

#include "engine/Routine.h"

namespace engine {
class Clock;
}

// One schedule for the waits of a round end. Each wait ends on the first frame at or after the
// sum of all waits before it, counted from the schedule's start, so the frames a wait happens
// to overrun do not add up over the dozens of waits of a round end.
//
// A plain value: routines that run one after another share one by reference; a copy goes on
// from the same point on its own.
class RoundEndTimeline {
public:
    // Starts at the clock's current time.
    explicit RoundEndTimeline(const engine::Clock& clock);
    RoundEndTimeline(const engine::Clock& clock, double startTime);

    // Every later wait lasts `scale` times its length: the table's pace (TablePace), which the
    // player may make faster.
    void SetPace(float scale) { scale_ = scale; }
    // Moves the schedule on by `seconds` (times the pace) and waits until the clock has
    // reached that point.
    engine::WaitUntil Wait(float seconds);
    // The point the schedule has reached: the time at which the last wait ends.
    double time() const { return due_; }

private:
    const engine::Clock* clock_;
    double due_;
    float scale_ = 1.0f;
};
