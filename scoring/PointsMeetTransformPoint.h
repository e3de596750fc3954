#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class CloneMap;
}
class RoundEndScreen;
class ScoreBall;

// Where the two deadwood rows' master balls meet. When both have arrived, its own ball (the
// child "CircleBG") carries the round's points to the winner's score label.
class PointsMeetTransformPoint : public engine::Cloneable<PointsMeetTransformPoint> {
public:
    // Found on creation when the scene set none, and hidden at once.
    ScoreBall* scoreBall = nullptr;
    // The screen whose round's points the ball carries; when the scene set none, the one this
    // point lies on, found on creation.
    RoundEndScreen* screen = nullptr;
    // Arrivals since the last pair.
    int32_t scoreBallCounter = 0;

    // One ball has arrived; the second of a pair sends the round's points on.
    void TryRunMyScoreBall();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};
