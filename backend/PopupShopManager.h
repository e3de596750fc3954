#pragma once

#include <string>

#include "engine/Component.h"

class PayManager;

// The shop popup, shown and hidden as a whole; its amount controls buy coins.
class PopupShopManager : public engine::Cloneable<PopupShopManager> {
public:
    // The backend client's deposits (set at wiring).
    PayManager* pay = nullptr;

    // Creates an order for `payAmount` through `pay`.
    void payAction(const std::string& payAmount);
};
