#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/HttpInterface.h"
#include "engine/Routine.h"
#include "engine/Component.h"
#include "services/HttpRequest.h"
#include "services/Json.h"

class BackendClient;
class HttpTransport;
class UserAuthor;
class UserManager;

// The one client of the backend's HTTP JSON interface. Each operation starts a step routine
// that sends the request, waits frame by frame for the transfer (the transport is polled once
// per frame by this component) and calls exactly one operation of the receiver, all on the
// main thread. Requests run side by side; callbacks come in the order transfers complete.
//
// Result rules: A (code 0 is Success, any other Fail), B (any JSON object is Success), C (codes
// 0 and 200 are Success, others Fail). A missing "code" counts as 0; a "code" that is not a
// 32-bit whole number is a failure. A failed transfer (also an HTTP error status) is
// Unanswered, and so is a body that is not a JSON object (a redirect, a page of an error) and a
// request that cannot be signed or written: the caller always hears how its request ended.
//
// Each reply is one log line: its size and its first bytes (LogExcerpt), escaped, with every
// token, the application key and signature blanked out (rule B's, which carry the merchant
// token: the size only); addresses are logged without their query.
class UtilJsonHttp : public engine::Cloneable<UtilJsonHttp> {
public:
    enum class ResultRule { A, B, C };
    using Parameters = Json;
    using Receiver = std::shared_ptr<HttpInterface>;
    using Headers = std::vector<HttpRequest::Header>;

    // The client it is part of: the tokens and the application key come from its parts (none:
    // requests carry no token and cannot be signed).
    BackendClient* client = nullptr;
    // The backend's base address: scheme and host (and port), without a trailing "/".
    std::string mainDomain;
    // The transport the requests go through, given by whoever builds the client; a libcurl
    // transport of this client's own when none is given by its first request.
    std::shared_ptr<HttpTransport> transport;

    // GET, Authorization: the access token itself; rule A.
    void SendGet(const std::string& apiUrl, Receiver httpInterface);
    // POST of the parameters as JSON, Authorization: "Bearer " + access token; rule B.
    void SendPost(const std::string& apiUrl, Parameters parameters,
                                                    Receiver httpInterface);
    // POST of the parameters plus "sign", as JSON; rule C. `extra` headers go with it (their
    // values are kept out of the log).
    void SendSignedPost(const std::string& apiUrl,
                                                                Parameters parameters,
                                                                Receiver httpInterface,
                                                                Headers extra = {});
    // GET with the parameters plus "sign" as the query; rule C.
    void SendSignedGet(const std::string& apiUrl,
                                                                   Parameters parameters,
                                                                   Receiver httpInterface);

    engine::Routine GetRoutine(std::string apiUrl, Receiver receiver);
    engine::Routine PostRoutine(std::string apiUrl, Parameters parameters,
                                            Receiver receiver);
    engine::Routine SignedPostRoutine(std::string apiUrl, Parameters parameters,
                                                   Receiver receiver, Headers extra = {});
    engine::Routine SignedGetRoutine(std::string apiUrl, Parameters parameters,
                                                      Receiver receiver);

    // Applies a result rule to a finished request and calls the receiver. `apiUrl` names the
    // request in log lines; `secrets` are blanked out of any logged text.
    static void Deliver(const HttpRequest& request, ResultRule rule, HttpInterface& receiver,
                        const std::string& apiUrl, const std::vector<std::string>& secrets);

protected:
    void Update() override;

private:
    struct Outgoing {
        HttpRequest::Method method;
        std::string apiUrl;  // the endpoint path with any query, as sent
        std::string body;
        std::string authorization;
        ResultRule rule;
        std::vector<std::string> secrets;
        Headers extra = {};
    };

    // Adds "sign" to the parameters; the reason when they cannot be signed.
    std::optional<std::string> Sign(Parameters& parameters, const std::string& apiUrl) const;
    static std::optional<std::string> BodyOf(const Parameters& parameters, const std::string& apiUrl);
    std::vector<std::string> Secrets() const;
    UserAuthor* Author() const;
    UserManager* Users() const;
    std::string AccessToken() const;
    HttpTransport& Transport();
    engine::Routine Exchange(Outgoing outgoing, Receiver receiver);
};
