/*
 * Moves the object along a sine of the scene clock, measured from the position stored in Start.
 */
#include "shell/ObjectBobbing.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/Transform.h"

void ObjectBobbing::Start() {
    _startPosition = transform().position();
}

void ObjectBobbing::Update() {
    const double t = scene().clock().time();
    const float offset = static_cast<float>(std::sin(t)) * heightFactor;
    // Built from the stored start, not the current position, so offsets never add up.
    transform().SetPosition(_startPosition + engine::Vector3{0, offset, 0});
}
