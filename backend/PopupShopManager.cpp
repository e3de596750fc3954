/*
 * Passes the amount on to PayManager; without one, no order is created.
 */
#include "backend/PopupShopManager.h"

#include "backend/PayManager.h"

void PopupShopManager::payAction(const std::string& payAmount) {
    if (PayManager* pay = engine::Singleton<PayManager>::Instance()) pay->PayInStart(payAmount);
}
