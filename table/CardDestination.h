#pragma once

#include "engine/Vector3.h"

namespace engine {
class GameObject;
}

// Where a card in flight goes: the container it joins on arrival, the world point it flies to
// and its in-plane angle there. A plain record; the card keeps the last one it was given.
class CardDestination {
public:
    CardDestination() = default;
    CardDestination(engine::GameObject* parent, engine::Vector3 pos, float angle)
        : parentToReturnTo(parent), position(pos), cardRotationZAngle(angle) {}

    // Not owned; the table's containers live as long as the scene.
    engine::GameObject* parentToReturnTo = nullptr;
    engine::Vector3 position{};
    // Degrees.
    float cardRotationZAngle = 0.0f;
};
