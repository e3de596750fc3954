/*
 * Clamps progress to 0..1, then shapes it by the chosen curve.
 */
#include "engine/tween/Ease.h"

#include <algorithm>

namespace engine {

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // Halfway gives 0.5 * 1.5 = 0.75.
            return t * (2 - t);
    }
    return t;
}

}  // namespace engine
