#pragma once

#include <cstdint>

// How `gin-tool sim` plays its games.
struct SimOptions {
    enum class Human { Timeout, SmartTouch, RandomTouch };
    enum class Opponent { Easy, Medium, Hard };

    int games = 1;
    // Game i starts from a GameData whose seed is seed + i (wrapping like a 32-bit integer).
    int32_t seed = 0;
    Opponent opponent = Opponent::Medium;
    Human human = Human::SmartTouch;
    bool playerStarts = true;
    // The frame time, seconds.
    float dt = 1.0f / 60;
    // After every frame, the table's invariants.
    bool check = false;
    // A round that has not ended after this much game time is stuck.
    double maxGameSeconds = 3600;
};
