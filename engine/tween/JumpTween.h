#pragma once

#include <functional>

#include "engine/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

// Moves a point to `end` in `jumps` hops of height `power` (upwards, along y). The travel
// follows the ease; each hop is a symmetric arc over an equal share of the time, so the point
// touches down between hops and lands exactly on `end`. A jump to the current point is a hop
// on the spot.
class JumpTween : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    JumpTween(Getter getter, Setter setter, Vector3 end, float power, int jumps, float duration);

protected:
    void Begin() override;
    void Apply(float eased, float linear) override;

private:
    Getter getter_;
    Setter setter_;
    Vector3 start_{};
    Vector3 end_;
    float power_;
    int jumps_;
};

}  // namespace engine
