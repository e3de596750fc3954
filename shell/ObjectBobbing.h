#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

// A slow rise and fall of the object around where it was when first enabled: heightFactor
// units up and down every 2 pi seconds of game time, standing still while the clock stops.
class ObjectBobbing : public engine::Cloneable<ObjectBobbing> {
public:
    float heightFactor = 3.0f;
    // World position when first enabled.
    engine::Vector3 _startPosition;

protected:
    void Start() override;
    void Update() override;
};
