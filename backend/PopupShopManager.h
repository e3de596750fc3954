#pragma once

#include <string>

#include "backend/PayManager.h"
#include "engine/Singleton.h"

// The shop popup, shown and hidden as a whole; its amount controls buy coins. It sits on the
// PayManager singleton's base without being a PayManager, and uses nothing of that base.
class PopupShopManager : public engine::Cloneable<PopupShopManager, engine::Singleton<PayManager>> {
public:
    // Creates an order for `payAmount` through the scene's PayManager.
    void payAction(const std::string& payAmount);
};
