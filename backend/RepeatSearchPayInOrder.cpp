#include "backend/RepeatSearchPayInOrder.h"

#include <memory>

#include "backend/GetPayInSearchInterface.h"
#include "backend/PayManager.h"
#include "backend/PopupShopManager.h"
#include "backend/UtilJsonHttp.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Time.h"

void RepeatSearchPayInOrder::Start() { lastSearchTime = engine::Time::time(); }

void RepeatSearchPayInOrder::Update() {
    const float now = engine::Time::time();
    if (PayManager* pay = engine::Singleton<PayManager>::Instance()) pay->ExpireIfDue(now);
    if (now - lastSearchTime < searchInterval) return;
    SearchPayInOrder();
    lastSearchTime = now;
}

void RepeatSearchPayInOrder::SearchPayInOrder() {
    PayManager* pay = engine::Singleton<PayManager>::Instance();
    if (pay && !pay->platform_order_id().empty()) PayInSearchStart();
}

void RepeatSearchPayInOrder::PayInSearchStart() {
    PayManager* pay = engine::Singleton<PayManager>::Instance();
    if (!pay) return;
    const std::string orderId = pay->platform_order_id();
    engine::Log::Info(engine::LogQuote(orderId) + " searchOrderSratus ");
    UtilJsonHttp::Parameters paramers = UtilJsonHttp::Parameters::object();
    paramers["oid"] = orderId;
    if (UtilJsonHttp* http = engine::Singleton<UtilJsonHttp>::Instance()) {
        http->SendPostRequestWithParamAuthorizationTokenWithSignPellGet(
            searchPayInUrl, std::move(paramers), std::make_shared<GetPayInSearchInterface>(orderId));
    }
    if (PopupShopManager* shop = scene().FindObjectOfType<PopupShopManager>(true))
        shop->gameObject().SetActive(false);
}
