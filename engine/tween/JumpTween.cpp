/*
 * Adds a hop's height, timed by linear progress, to a straight path that follows the eased
 * progress.
 */
#include "engine/tween/JumpTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

JumpTween::JumpTween(Getter getter, Setter setter, Vector3 end, float power, int jumps,
                     float duration)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(end),
      power_(power),
      jumps_(std::max(1, jumps)) {}

void JumpTween::Begin() {
    start_ = getter_();
    if (relative()) end_ = start_ + end_;
}

void JumpTween::Apply(float eased, float linear) {
    // Both ends are set directly, so no rounding or leftover height shows there.
    if (linear >= 1) {
        setter_(end_);
        return;
    }
    if (linear <= 0) {
        setter_(start_);
        return;
    }
    // Phase within the current hop, 0 at take-off and 1 at touch-down.
    const float hops = linear * static_cast<float>(jumps_);
    // With 2 jumps at linear 0.75, hops is 1.5 and phase 0.5, the top of the second hop, where 4 *
    // 0.5 * 0.5 = 1 gives the full `power_`.
    const float phase = hops - std::floor(hops);
    const float height = power_ * 4 * phase * (1 - phase);
    Vector3 p = Vector3::Lerp(start_, end_, eased);
    p.y += height;
    setter_(p);
}

}  // namespace engine
