#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/tween/IAlphaTarget.h"

namespace engine {

class RectTransform;

// Base of everything drawn in a rectangle (Image, Text). Needs a RectTransform on the same
// object to be drawn and to take touches. With raycastTarget set it takes the touches that land
// on its rectangle; the topmost such graphic decides where a touch goes.
class Graphic : public Component, public IAlphaTarget {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The colour's alpha.
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override;

    RectTransform* rectTransform() const;
    // The alpha it is drawn with: its colour's alpha times the alphas of the touch groups above.
    float EffectiveAlpha() const;
};

}  // namespace engine
