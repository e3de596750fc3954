#pragma once

#include <cstdint>
#include <random>

#include "app/sim/HumanDriver.h"
#include "engine/Vector2.h"

namespace engine {
class GameObject;
}
class TableTouch;
struct TableScene;

// A careless finger: at a human pace it taps, presses and holds, and drags, at random points
// of the table or at random things on it (its cards, the piles, the buttons), whatever the
// game is asking for. The game must survive it; when its touches do nothing the turn timer
// plays for it.
class RandomTouchHuman : public HumanDriver {
public:
    RandomTouchHuman(const TableScene& table, TableTouch& touch, uint32_t seed);

    void BeforeFrame() override;

private:
    void TapSomewhere();
    void PressAndHold();
    void DragSomewhere();
    engine::Vector2 RandomPoint();
    // A point on a random thing worth touching, or a random point when none can be touched.
    engine::Vector2 RandomTarget();
    const engine::GameObject* RandomThing();
    float Uniform(float min, float max);
    int Between(int min, int max);
    double Now() const;

    const TableScene& table_;
    TableTouch& touch_;
    std::mt19937 random_;
    double nextGestureAt_ = 0;
};
