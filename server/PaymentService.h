#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "server/PaymentOrder.h"
#include "server/ServerContext.h"
#include "server/ServerService.h"

namespace server {

// The gateway's payment interface: signed deposit orders and their status. Every request needs
// a live access token and the signature of its parameters with the application key.
class PaymentService : public ServerService {
public:
    explicit PaymentService(ServerContext& context) : context_(context) {}
    void Mount(ServerRouter& router) override;

    // The order as the game reads it (its PayInReturn record).
    static nlohmann::ordered_json OrderJson(const PaymentOrder& order,
                                            const std::string& merchantId);
    static const char* StatusText(OrderStatus status);

private:
    void CreateOrder(const httplib::Request& req, httplib::Response& res);
    void CheckOrder(const httplib::Request& req, httplib::Response& res);
    std::string PageUrl(const std::string& orderId) const;

    ServerContext& context_;
};

}  // namespace server
