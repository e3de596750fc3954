#pragma once

#include <cstdint>

#include "engine/Component.h"

// A test control that adds a fixed amount of coins to the wallet.
class TestCoinButton : public engine::Cloneable<TestCoinButton> {
public:
    // Adds `account` coins to the wallet; false when the sum is out of range.
    bool addCoin(int64_t account);
};
