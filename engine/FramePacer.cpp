#include "engine/FramePacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(double targetFps, bool vsync)
    : target_(targetFps > 0 ? 1.0 / targetFps : 0), vsync_(vsync) {}

double FramePacer::WaitAfter(double frameSeconds) const {
    const double left = target_ - frameSeconds;
    if (left <= 0) return 0;
    // Half a frame or more to spare means the present call did not wait for the display.
    if (vsync_ && frameSeconds >= target_ / 2) return 0;
    return left;
}

float FramePacer::SceneDelta(double measuredSeconds) {
    return static_cast<float>(std::clamp(measuredSeconds, 0.0, static_cast<double>(kMaxDelta)));
}

}  // namespace engine
