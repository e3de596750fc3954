#pragma once

#include <httplib.h>

#include <string>

#include "server/PaymentOrder.h"
#include "server/ServerContext.h"
#include "server/ServerService.h"

namespace server {

// The stand-in gateway's page for one order, opened in the player's browser: the amount, a
// Pay and a Cancel button as a plain form, no scripts. Pay settles a pending order as paid,
// Cancel as failed; a settled order never changes again, so it is never credited twice.
class PaymentPage : public ServerService {
public:
    explicit PaymentPage(ServerContext& context) : context_(context) {}
    void Mount(ServerRouter& router) override;

private:
    void Show(const httplib::Request& req, httplib::Response& res);
    void Answer(const httplib::Request& req, httplib::Response& res);
    static void SendPage(httplib::Response& res, int httpStatus, const std::string& title,
                         const std::string& content);
    std::string OrderPage(const PaymentOrder& order, const std::string& notice) const;

    ServerContext& context_;
};

}  // namespace server
