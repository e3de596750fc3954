#include "server/GinServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <utility>

#include "server/AuthKit.h"
#include "server/AuthPhoneService.h"
#include "server/AuthService.h"
#include "server/CloudService.h"
#include "server/MerchantAuthService.h"
#include "server/MerchantTokens.h"
#include "server/PaymentPage.h"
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

constexpr int kKeepAliveRequests = 1000;
constexpr int kReadTimeoutSeconds = 10;
constexpr int kWriteTimeoutSeconds = 10;

std::optional<std::string> CheckOptions(const GinServerOptions& options) {
    if (options.appId.empty() || options.appKey.empty())
        return "the application id and key must not be empty";
    if (options.databasePath.empty() && options.postgres.empty())
        return "no database file was given";
    if (!options.postgres.empty() && options.postgresConnections < 1)
        return "the server needs at least one PostgreSQL connection";
    if (options.port < 0 || options.port > 65535)
        return "the port " + std::to_string(options.port) + " is not between 0 and 65535";
    if (options.threads < 1) return "the server needs at least one worker thread";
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
    if (http_) return "the server is running already";
    if (auto problem = CheckOptions(options_)) return problem;
    log_ = std::make_unique<RequestLog>(options_.log);
    try {
        if (options_.postgres.empty())
            store_ = std::make_unique<SqliteServerStore>(options_.databasePath);
        else
            store_ = std::make_unique<PostgresServerStore>(options_.postgres,
                                                           options_.postgresConnections);
    } catch (const StoreError& e) {
        return std::string(e.what());
    }
    tokens_ =
        std::make_unique<MerchantTokens>(options_.accessTokenSeconds, options_.refreshTokenSeconds);
    context_ = std::make_unique<ServerContext>(ServerContext{options_, *store_, *tokens_, *log_});
    http_ = std::make_unique<httplib::Server>();
    const int threads = options_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Replies go out in more than one write; without this, each waits for the peer's delayed
    // acknowledgement (tens of milliseconds).
    http_->set_tcp_nodelay(true);
    if (options_.keepAliveSeconds > 0) {
        http_->set_keep_alive_timeout(options_.keepAliveSeconds);
        http_->set_keep_alive_max_count(kKeepAliveRequests);
    } else {
        http_->set_keep_alive_max_count(1);  // "Connection: close" on every reply
    }
    http_->set_read_timeout(kReadTimeoutSeconds);
    http_->set_write_timeout(kWriteTimeoutSeconds);
    // httplib's default adds SO_REUSEPORT, which lets a second server bind the same port and
    // silently take half of the requests; only a port left in TIME_WAIT may be taken again.
    auto listening = std::make_shared<int>(-1);
    http_->set_socket_options([listening](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listening = socket;
    });
    router_ = std::make_unique<ServerRouter>(*http_, *log_, options_.maxBodyBytes);
    MountServices();

    port_ = options_.port == 0
                ? http_->bind_to_any_port(options_.host)
                : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        const std::string where = options_.host + ":" + std::to_string(options_.port);
        port_ = 0;
        Stop();
        return "cannot listen on " + where + " (address in use or not available)";
    }
    // httplib listens with a backlog of 5: fifty clients connecting at once overflow it and
    // some connections are dropped. Listening again on the bound socket only enlarges it.
    ::listen(*listening, SOMAXCONN);
    if (options_.publicUrl.empty()) options_.publicUrl = BaseUrl();
    auto returned = std::make_shared<std::atomic<bool>>(false);
    serving_ = std::thread([http = http_.get(), returned] {
        http->listen_after_bind();
        *returned = true;
    });
    // stop() only takes effect once the accept loop runs, so Stop() right after Start() must
    // not race it.
    while (!http_->is_running() && !*returned) std::this_thread::yield();
    if (*returned) {
        Stop();
        return "the server stopped as soon as it started";
    }
    log_->Line("serving on " + BaseUrl());
    return std::nullopt;
}

void GinServer::MountServices() {
    services_.push_back(std::make_unique<MerchantAuthService>(*context_));
    services_.push_back(std::make_unique<PaymentService>(*context_));
    services_.push_back(std::make_unique<PaymentPage>(*context_));
    MakeAuthKit();
    services_.push_back(std::make_unique<AuthService>(*context_, *auth_));
    services_.push_back(std::make_unique<AuthPhoneService>(*context_, *auth_));
    services_.push_back(std::make_unique<CloudService>(*context_, *auth_));
    for (auto& service : services_) service->Mount(*router_);
}

// Mail goes to SMTP when a server is set, otherwise into the outbox beside the database; text
// messages always go to the outbox (there is no text gateway).
void GinServer::MakeAuthKit() {
    const AuthOptions& options = options_.auth;
    const auto outbox = options_.databasePath.parent_path() / "outbox";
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
    if (http_) http_->stop();
    if (serving_.joinable()) serving_.join();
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
