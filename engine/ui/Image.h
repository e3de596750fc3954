#pragma once

#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture in a rectangle. Filled images show only part of the picture (bars, timers):
// fillAmount 0..1 of it, growing from fillOrigin in the fillMethod's direction.
class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    explicit Image(Sprite picture) : sprite(std::move(picture)) {}

    Sprite sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the starting edge.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
