#pragma once

#include <functional>
#include <vector>

#include "engine/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class RandomSource;

// Shakes a value (a position, rotation or scale) around where it is when the tween begins and
// brings it back there at the end. The value passes through about `vibrato` offsets per second,
// each up to `strength` (per axis) away; each offset points roughly opposite the previous one,
// turned by up to `randomness` degrees. With `fadeOut` the offsets shrink to nothing over the
// duration. The offsets come from the free draws of the target's scene; time runs evenly (the
// ease is not used).
class ShakeTween : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    // The directions are drawn from `random` (the scene's) when the shake begins.
    ShakeTween(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato,
               float randomness, bool fadeOut, RandomSource& random);

protected:
    void Begin() override;
    void Apply(float eased, float linear) override;

private:
    RandomSource& random_;
    Getter getter_;
    Setter setter_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vector3 start_{};
    std::vector<Vector3> offsets_;  // reached at the end of each step; the last one is zero
};

}  // namespace engine
