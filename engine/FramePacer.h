#pragma once

namespace engine {

// Paces the window's frame loop. With vsync the present call already waits for the display, so
// the pacer only steps in when presenting clearly did not wait (a virtual display, a driver
// ignoring the request); without vsync it caps the rate at the target.
class FramePacer {
public:
    // Longest frame time handed to the game: after a stall (a dragged window, a breakpoint)
    // animations jump at most this far instead of skipping to their end.
    static constexpr float kMaxDelta = 0.1f;

    FramePacer(double targetFps, bool vsync);

    // Seconds to wait after a frame whose work, present included, took `frameSeconds`.
    double WaitAfter(double frameSeconds) const;
    // The frame time given to the scene for a measured interval between frames.
    static float SceneDelta(double measuredSeconds);

    double targetSeconds() const { return target_; }

private:
    double target_;
    bool vsync_;
};

}  // namespace engine
