#pragma once

#include "engine/tween/ValueTween.h"

namespace engine {

// Animates Euler angles (degrees) value by value. Each angle takes the shorter way round (at
// most half a turn), so a tilt read back as 350 degrees goes to 10 degrees by turning 20,
// not 340. The end angles are kept exactly as given;
// a relative turn (SetRelative) is taken as given, so it can spin.
class EulerTween : public ValueTween<Vector3> {
public:
    using ValueTween<Vector3>::ValueTween;

protected:
    void Begin() override;
};

}  // namespace engine
