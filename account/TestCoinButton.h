#pragma once

#include <string_view>

#include "engine/Component.h"

// A test control that adds a fixed amount of coins to the wallet.
class TestCoinButton : public engine::Cloneable<TestCoinButton> {
public:
    // The wallet's float addition with `account` as the amount; false when it is refused.
    bool addCoin(std::string_view account);
};
