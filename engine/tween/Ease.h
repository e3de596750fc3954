#pragma once

namespace engine {

// The easing curves of the value animations. Every animation of the game uses the default;
// Linear is there for timelines and effects that must move at an even pace.
enum class Ease {
    OutQuad,  // fast start, gentle landing: the default
    Linear,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress `t` in 0..1. Exactly 0 at 0 and exactly 1 at 1, so an
// animation lands on its end value.
float EaseValue(Ease ease, float t);

}  // namespace engine
