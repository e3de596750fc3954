#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/GinServerOptions.h"

namespace server {

class HttpDispatcher;
class HttpFront;
class MerchantTokens;
struct AuthKit;
class RequestLog;
class ServerMetrics;
class ServerRouter;
class ServerService;
class ServerStore;
struct ServerContext;

// The stand-in for the hosted services: the merchant backend with its payment gateway and
// page, over HTTP with JSON, its state in SQLite. Serves on its own threads; the game embeds
// it, tests start it on 127.0.0.1 port 0, and gin-server runs it as a program.
class GinServer {
public:
    explicit GinServer(GinServerOptions options);
    ~GinServer();  // stops it
    GinServer(const GinServer&) = delete;
    GinServer& operator=(const GinServer&) = delete;

    // Opens the store, binds the address and starts serving. Nothing on success; otherwise why
    // it could not start (nothing is left running then).
    std::optional<std::string> Start();
    // Stops taking requests, finishes those under way and closes the store. Safe to repeat.
    void Stop();

    // The port taken (the free one picked for port 0); 0 before Start.
    int Port() const { return port_; }
    // "http://host:port", the base address of every endpoint.
    std::string BaseUrl() const;

private:
    void MountServices();
    void MakeAuthKit();

    GinServerOptions options_;
    int port_ = 0;
    std::unique_ptr<RequestLog> log_;
    std::unique_ptr<ServerMetrics> metrics_;
    std::unique_ptr<ServerStore> store_;
    std::unique_ptr<MerchantTokens> tokens_;
    std::unique_ptr<AuthKit> auth_;
    std::unique_ptr<ServerContext> context_;
    std::unique_ptr<HttpDispatcher> http_;
    std::unique_ptr<ServerRouter> router_;
    std::vector<std::unique_ptr<ServerService>> services_;
    std::unique_ptr<HttpFront> front_;
};

}  // namespace server
