/*
 * Builds the server from its options and takes it down again. Start checks the options, opens the
 * SQLite or PostgreSQL store, creates the shared context, mounts the services on the router and
 * only then lets the socket front serve. Requests pass from the front to the dispatcher, whose
 * routes lead into the services. Because the parts hold references to one another, Stop destroys
 * the front first and the store last.
 */
#include "server/GinServer.h"

#include <chrono>
#include <utility>

#include "server/AuthKit.h"
#include "server/AuthPhoneService.h"
#include "server/AuthService.h"
#include "server/CloudService.h"
#include "server/HttpDispatcher.h"
#include "server/HttpFront.h"
#include "server/GameService.h"
#include "server/LedgerService.h"
#include "server/MerchantAuthService.h"
#include "server/MerchantTokens.h"
#include "server/PaymentPage.h"
#include "server/OperationsService.h"
#include "server/PaymentService.h"
#include "server/OutboxMailer.h"
#include "server/PostgresServerStore.h"
#include "server/RequestLog.h"
#include "server/ServerContext.h"
#include "server/ServerRouter.h"
#include "server/SmtpMailer.h"
#include "server/SqliteServerStore.h"
#include "server/StoreError.h"

namespace server {

namespace {

std::int64_t SystemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

FrontLimits FrontLimitsOf(const GinServerOptions& options) {
    FrontLimits limits;
    limits.request.maxBodyBytes = options.maxBodyBytes;
    limits.request.maxHeadBytes = options.maxHeadBytes;
    limits.request.maxRequestLineBytes = options.maxRequestLineBytes;
    limits.requestTimeoutMs = options.requestTimeoutMs;
    limits.writeTimeoutMs = options.writeTimeoutMs;
    // Seconds become milliseconds, so 5 gives 5000; 0 stays 0, which the front takes as closing
    // after each reply.
    limits.keepAliveMs = options.keepAliveSeconds * 1000;
    limits.maxConnections = options.maxConnections;
    limits.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    limits.stopGraceMs = options.stopGraceMs;
    limits.workerThreads = options.threads;
    limits.trustedProxy = options.trustedProxy;
    return limits;
}

std::optional<std::string> CheckOptions(const GinServerOptions& options) {
    if (options.appId.empty() || options.appKey.empty())
        return "the application id and key must not be empty";
    // The store is chosen by whether postgres is set, so a database file is required only without
    // it.
    if (options.databasePath.empty() && options.postgres.empty())
        return "no database file was given";
    // The outbox defaults to a folder beside the database file; with PostgreSQL and no file there
    // is nothing to derive it from.
    if (options.databasePath.empty() && options.outboxPath.empty())
        return "no folder for the outbox was given";
    if (options.storeConnections < 1) return "the server needs at least one store connection";
    // Port 0 passes: the system then picks a free port, which Start reads back from the front.
    if (options.port < 0 || options.port > 65535)
        return "the port " + std::to_string(options.port) + " is not between 0 and 65535";
    if (options.threads < 1) return "the server needs at least one worker thread";
    if (options.maxConnections < 1 || options.maxConnectionsPerAddress < 1)
        return "the server needs room for at least one connection";
    if (options.requestTimeoutMs < 1 || options.writeTimeoutMs < 1)
        return "the request and write times must be positive";
    return std::nullopt;
}

}  // namespace

GinServer::GinServer(GinServerOptions options) : options_(std::move(options)) {
    if (!options_.clock) options_.clock = SystemNowMs;
}

GinServer::~GinServer() {
    Stop();
}

std::string GinServer::BaseUrl() const {
    const bool v6 = options_.host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + options_.host + "]" : options_.host) + ":" +
           std::to_string(port_);
}

std::optional<std::string> GinServer::Start() {
    // http_ marks a running server. It is set only once the store is open, so after bad options or
    // a store error Start can be called again.
    if (http_) return "the server is running already";
    if (auto problem = CheckOptions(options_)) return problem;
    log_ = std::make_unique<RequestLog>(options_.log, options_.jsonLog);
    metrics_ = std::make_unique<ServerMetrics>();
    try {
        if (options_.postgres.empty())
            store_ = std::make_unique<SqliteServerStore>(options_.databasePath,
                                                         options_.storeConnections);
        else
            store_ = std::make_unique<PostgresServerStore>(options_.postgres,
                                                           options_.storeConnections);
    } catch (const StoreError& e) {
        return std::string(e.what());
    }
    tokens_ =
        std::make_unique<MerchantTokens>(options_.accessTokenSeconds, options_.refreshTokenSeconds);
    // Built from references to the store, tokens and log, so those must exist before it.
    context_ = std::make_unique<ServerContext>(ServerContext{options_, *store_, *tokens_, *log_});
    http_ = std::make_unique<HttpDispatcher>();
    router_ = std::make_unique<ServerRouter>(*http_, *log_, *metrics_, options_.maxBodyBytes);
    MountServices();
    // The callbacks hold raw pointers to the dispatcher, router and log. They stay valid because
    // Stop destroys the front, and with it the threads that call them, before the dispatcher and
    // router; the log is not reset there.
    front_ = std::make_unique<HttpFront>(
        FrontLimitsOf(options_), [http = http_.get()](const FrontRequest& request) {
            return http->Serve(request);
        },
        [router = router_.get()](const std::string& method, const std::string& target, int status,
                                 double milliseconds) {
            router->LogRefusal(method, target, status, milliseconds);
        },
        [log = log_.get()](const std::string& line) { log->Line(line); });
    // By now the store is open and the services are mounted, so a failed bind goes through Stop to
    // release them and clear http_.
    if (auto problem = front_->Bind(options_.host, options_.port)) {
        Stop();
        return problem;
    }
    port_ = front_->Port();
    // Has to wait for Bind: with port 0 the real port is unknown until then.
    if (options_.publicUrl.empty()) options_.publicUrl = BaseUrl();
    front_->Start();
    log_->Line("serving on " + BaseUrl());
    return std::nullopt;
}

void GinServer::MountServices() {
    services_.push_back(std::make_unique<MerchantAuthService>(*context_));
    services_.push_back(std::make_unique<PaymentService>(*context_));
    services_.push_back(std::make_unique<PaymentPage>(*context_));
    // Must come before the services below, which are built with *auth_.
    MakeAuthKit();
    services_.push_back(std::make_unique<AuthService>(*context_, *auth_));
    services_.push_back(std::make_unique<AuthPhoneService>(*context_, *auth_));
    services_.push_back(std::make_unique<CloudService>(*context_, *auth_));
    services_.push_back(std::make_unique<LedgerService>(*context_, *auth_));
    services_.push_back(std::make_unique<GameService>(*context_, *auth_));
    services_.push_back(std::make_unique<OperationsService>(*context_, *metrics_));
    // Every route is registered before the front starts, so no request meets a half-filled router.
    for (auto& service : services_) service->Mount(*router_);
}

// Mail goes to SMTP when a server is set, otherwise into the outbox (its own folder, or beside the
// database); text messages always go to the outbox (there is no text gateway).
void GinServer::MakeAuthKit() {
    const AuthOptions& options = options_.auth;
    // A database at data/gin.db gives data/outbox. CheckOptions has made sure that at least one of
    // the two paths is set.
    const auto outbox = options_.outboxPath.empty()
                            ? options_.databasePath.parent_path() / "outbox"
                            : options_.outboxPath;
    std::unique_ptr<Mailer> mail;
    if (options.smtpUrl.empty())
        mail = std::make_unique<OutboxMailer>(outbox, options_.clock, *log_);
    else
        mail = std::make_unique<SmtpMailer>(options.smtpUrl, options.smtpUser,
                                            options.smtpPassword, options.mailFrom, *log_);
    auth_ = std::make_unique<AuthKit>(AuthKit{options, AuthPasswords(options.fastPasswordHashing),
                                              AuthSessions(options), std::move(mail),
                                              std::make_unique<OutboxMailer>(outbox, options_.clock,
                                                                             *log_)});
}

void GinServer::Stop() {
    // Destroying the front ends its loop and workers, so no handler is still running when the
    // services, and then what they refer to, go away. Resetting an empty pointer does nothing,
    // which makes repeated calls harmless.
    front_.reset();
    services_.clear();
    router_.reset();
    http_.reset();
    context_.reset();
    tokens_.reset();
    auth_.reset();
    store_.reset();
    port_ = 0;
}

}  // namespace server
