/*
 * Answers a health probe by making a real read through the store, and a metrics request by
 * rendering the shared counters together with the store's pool use.
 */
#include "server/OperationsService.h"

#include <exception>

#include "engine/LogQuote.h"
#include "server/JsonReply.h"
#include "server/ServerRouter.h"

namespace server {

void OperationsService::Mount(ServerRouter& router) {
    router.Get("/healthz", "/healthz", [this](const auto&, auto& res) { Health(res); });
    router.Get("/metrics", "/metrics", [this](const auto&, auto& res) { Metrics(res); });
}

void OperationsService::Health(httplib::Response& res) {
    try {
        // Any read of the store will do; no order has this id.
        context_.store.InReadTransaction(
            [](StoreTransaction& tx) { tx.Orders().Find("healthz"); });
    } catch (const std::exception& e) {
        // The exception's text goes to the log alone; the caller learns only that the store is
        // unreachable.
        context_.log.Line("health check: the store does not answer: " + engine::LogQuote(e.what()));
        JsonReply::Send(res, 503, JsonReply::Json{{"code", 503}, {"store", "unreachable"}});
        return;
    }
    JsonReply::Send(res, 200, JsonReply::Json{{"code", 0}, {"store", "ok"}});
}

void OperationsService::Metrics(httplib::Response& res) {
    // PoolUse is asked afresh on each request and passed in, as metrics_ is only read here.
    res.set_content(metrics_.Prometheus(context_.store.PoolUse()),
                    "text/plain; version=0.0.4; charset=utf-8");
}

}  // namespace server
