#pragma once

#include <httplib.h>

#include "server/ServerContext.h"
#include "server/ServerMetrics.h"
#include "server/ServerService.h"

namespace server {

// What an operator or a load balancer asks of an instance: GET /healthz (200 while the store
// answers a read, 503 otherwise) and GET /metrics (the Prometheus text of ServerMetrics).
class OperationsService : public ServerService {
public:
    OperationsService(ServerContext& context, const ServerMetrics& metrics)
        : context_(context), metrics_(metrics) {}
    void Mount(ServerRouter& router) override;

private:
    void Health(httplib::Response& res);
    void Metrics(httplib::Response& res);

    ServerContext& context_;
    const ServerMetrics& metrics_;
};

}  // namespace server
