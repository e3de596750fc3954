#pragma once

#include <string>

#include "engine/Component.h"

class BackendClient;
class PayManager;

// Asks the backend for the pending order's status every searchInterval seconds of game time,
// for as long as an order is pending.
class RepeatSearchPayInOrder : public engine::Cloneable<RepeatSearchPayInOrder> {
public:
    // The client it is part of: its pay manager's pending order is asked for through its HTTP
    // client.
    BackendClient* client = nullptr;
    float lastSearchTime = 0;
    float searchInterval = 5;
    std::string searchPayInUrl = "/v1/payment/check/payin";

    // A status query when an order is pending.
    void SearchPayInOrder();
    // The signed GET for the pending order; hides the shop popup.
    void PayInSearchStart();

protected:
    void Start() override;
    void Update() override;

private:
    PayManager* Pay() const;
};
