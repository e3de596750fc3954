/*
 * Hands the chosen amount unchanged to PayManager, or only logs when `pay` is not set.
 */
#include "backend/PopupShopManager.h"

#include "backend/PayManager.h"
#include "engine/Log.h"

void PopupShopManager::payAction(const std::string& payAmount) {
    if (!pay) {
        engine::Log::Error("PopupShopManager: there is no backend client; no order is made");
        return;
    }
    pay->PayInStart(payAmount);
}
