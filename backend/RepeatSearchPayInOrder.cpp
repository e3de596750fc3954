/*
 * Polls the status of the pending deposit order from the scene's update loop. Update expires an
 * overdue order, then once per searchInterval sends a signed query whose PayInStatusReceiver
 * reports back to PayManager.
 */
#include "backend/RepeatSearchPayInOrder.h"

#include <memory>

#include "backend/BackendClient.h"
#include "backend/PayInStatusReceiver.h"
#include "backend/PayManager.h"
#include "backend/PopupShopManager.h"
#include "backend/UtilJsonHttp.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Scene.h"

PayManager* RepeatSearchPayInOrder::Pay() const { return client ? client->pay : nullptr; }

// Makes the first query wait a full interval instead of going out at once.
void RepeatSearchPayInOrder::Start() { lastSearchTime = static_cast<float>(scene().clock().time()); }

void RepeatSearchPayInOrder::Update() {
    const float now = static_cast<float>(scene().clock().time());
    // Runs every update, ahead of the interval check, so an order whose time is up is not asked
    // for again.
    if (PayManager* pay = Pay()) pay->ExpireIfDue(now);
    if (now - lastSearchTime < searchInterval) return;
    SearchPayInOrder();
    lastSearchTime = now;
}

void RepeatSearchPayInOrder::SearchPayInOrder() {
    PayManager* pay = Pay();
    if (pay && !pay->pendingOrderId().empty()) PayInSearchStart();
}

void RepeatSearchPayInOrder::PayInSearchStart() {
    PayManager* pay = Pay();
    if (!pay) return;
    // A copy, since pendingOrderId() refers into an order that may end before the reply comes.
    const std::string orderId = pay->pendingOrderId();
    engine::Log::Info(engine::LogQuote(orderId) + " searchOrderSratus ");
    UtilJsonHttp::Parameters parameters = UtilJsonHttp::Parameters::object();
    parameters["oid"] = orderId;
    if (UtilJsonHttp* http = client->http) {
        http->SendSignedGet(
            searchPayInUrl, std::move(parameters),
            std::make_shared<PayInStatusReceiver>(orderId, pay));
    }
    if (PopupShopManager* shop = scene().FindObjectOfType<PopupShopManager>(true))
        shop->gameObject().SetActive(false);
}
