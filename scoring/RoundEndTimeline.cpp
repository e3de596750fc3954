/*
 * Turns wait lengths into absolute due times, which the returned conditions check against the
 * clock.
 */
#include "scoring/RoundEndTimeline.h"

#include "engine/Clock.h"

RoundEndTimeline::RoundEndTimeline(const engine::Clock& clock)
    : RoundEndTimeline(clock, clock.time()) {}

RoundEndTimeline::RoundEndTimeline(const engine::Clock& clock, double startTime)
    : clock_(&clock), due_(startTime) {}

engine::WaitUntil RoundEndTimeline::Wait(float seconds) {
    due_ += static_cast<double>(seconds) * static_cast<double>(scale_);
    // Locals are captured instead of this, so a pending condition may outlive the timeline, though
    // not the clock.
    const engine::Clock* clock = clock_;
    const double due = due_;
    return engine::WaitUntil{[clock, due] { return clock->IsDue(due); }};
}
