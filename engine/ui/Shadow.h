#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector2.h"

namespace engine {

// A drop shadow under the object's graphic: the graphic drawn again in effectColor, offset by
// effectDistance (design units, x right, y up) and behind it.
class Shadow : public Cloneable<Shadow> {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    // The shadow's alpha is also multiplied by the graphic's own.
    bool useGraphicAlpha = true;
};

}  // namespace engine
