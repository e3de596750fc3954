#include "engine/tween/EulerTween.h"

#include <cmath>

namespace engine {

namespace {
// `start` moved by whole turns to lie within half a turn of `end`.
float Nearest(float start, float end) {
    const float turns = std::round((start - end) / 360.0f);
    return start - turns * 360.0f;
}
}  // namespace

void EulerTween::Begin() {
    ValueTween<Vector3>::Begin();
    if (relative()) return;  // a relative turn is meant as given, whole turns included
    start_ = {Nearest(start_.x, end_.x), Nearest(start_.y, end_.y), Nearest(start_.z, end_.z)};
}

}  // namespace engine
