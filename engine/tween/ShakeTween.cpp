/*
 * Begin draws a random path of offsets once, and Apply only interpolates along it from the stored
 * start value, so frame rate changes neither the path nor the number of draws.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/RandomSource.h"

namespace engine {

ShakeTween::ShakeTween(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato,
                       float randomness, bool fadeOut, RandomSource& random)
    : Tween(duration),
      random_(random),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {}

void ShakeTween::Begin() {
    start_ = getter_();
    // At least two steps leave room for one random offset and the closing zero, and keep the
    // fade's divisor `steps - 1` above zero.
    const int steps = std::max(2, static_cast<int>(std::lround(vibrato_ * duration())));
    offsets_.assign(static_cast<size_t>(steps), Vector3{});
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    float angle = random_.Range(0.0f, 360.0f);
    for (int i = 0; i < steps - 1; ++i) {
        if (i > 0) angle += 180.0f + random_.Range(-randomness_, randomness_);
        // With vibrato 10 over 0.5 s there are 5 steps: the four offsets scale by 1, 0.75, 0.5 and
        // 0.25, and the fifth stays zero.
        const float size = fadeOut_ ? 1.0f - static_cast<float>(i) / (steps - 1) : 1.0f;
        // Depth only moves when the strength asks for it; it swings with the same rhythm.
        const float depth = (i % 2 == 0 ? 1.0f : -1.0f) * random_.Range(0.0f, 1.0f);
        const Vector3 direction{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad), depth};
        offsets_[static_cast<size_t>(i)] = Vector3::Scale(direction, strength_) * size;
    }
}

void ShakeTween::Apply(float /*eased*/, float linear) {
    if (linear >= 1 || offsets_.empty()) {
        setter_(start_);
        return;
    }
    const float steps = static_cast<float>(offsets_.size());
    const float at = linear * steps;
    // At `linear` 0.5 with 5 steps, `at` is 2.5: halfway from offset 1 to offset 2. The cap holds
    // the index in range should the product round up to `steps`.
    const size_t index = std::min(offsets_.size() - 1, static_cast<size_t>(at));
    const float within = at - static_cast<float>(index);
    const Vector3 from = index == 0 ? Vector3{} : offsets_[index - 1];
    setter_(start_ + Vector3::Lerp(from, offsets_[index], within));
}

}  // namespace engine
