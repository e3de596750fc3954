#include "backend/UtilJsonHttp.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "backend/BackendClient.h"
#include "backend/LenientJson.h"
#include "backend/PaymentSignature.h"
#include "backend/QueryString.h"
#include "backend/UserAuthor.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/RoutineScheduler.h"
#include "services/HttpCurlTransport.h"
#include "services/HttpTransport.h"
#include "services/LogExcerpt.h"

namespace {

constexpr const char* kSignKey = "sign";

// The endpoint path without its query: queries carry signatures and tokens.
std::string PathOf(const std::string& apiUrl) { return apiUrl.substr(0, apiUrl.find('?')); }

// Works on its own copy of the text, so the caller's reply stays intact for the receiver. With the
// secret "abc", "token=abc" becomes "token=[hidden]".
std::string Blanked(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        // An empty secret, such as a token not stored yet, would match at every position and the
        // loop would keep inserting text without end.
        if (secret.empty()) continue;
        for (size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + 1))
            text.replace(at, secret.size(), "[hidden]");
    }
    return text;
}

// The member "code" as a 32-bit number: 0 when absent, none when it is there but no such number.
std::optional<int32_t> CodeOf(const Json& reply) {
    // Three outcomes must stay apart: no "code" gives 0, which later counts as success; 200 gives
    // 200; 2147483648 is one past the 32-bit maximum and gives none, which later counts as
    // failure.
    const Json* code = lenient::Member(reply, "code");
    if (!code) return 0;
    const auto value = lenient::WholeNumber(*code, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<int32_t>(*value);
}

// Code 200 passes under rule C and fails under rule A. Rule B never gets here, because Deliver
// accepts its replies before looking at the code.
bool IsSuccessCode(UtilJsonHttp::ResultRule rule, std::optional<int32_t> code) {
    if (!code) return false;
    return *code == 0 || (rule == UtilJsonHttp::ResultRule::C && *code == 200);
}

}  // namespace

UserAuthor* UtilJsonHttp::Author() const { return client ? client->author : nullptr; }

UserManager* UtilJsonHttp::Users() const { return client ? client->users : nullptr; }

std::string UtilJsonHttp::AccessToken() const {
    const UserAuthor* author = Author();
    return author ? author->authorizationValue() : "";
}

void UtilJsonHttp::Update() { Transport().Poll(); }

HttpTransport& UtilJsonHttp::Transport() {
    if (!transport) transport = std::make_shared<HttpCurlTransport>();
    return *transport;
}

std::vector<std::string> UtilJsonHttp::Secrets() const {
    const UserAuthor* author = Author();
    const UserManager* manager = Users();
    std::vector<std::string> secrets;
    if (author) {
        secrets.push_back(author->authorizationValue());
        secrets.push_back(author->refreshTokenAuthorizationValue());
    }
    if (manager) secrets.push_back(manager->appKey());
    return secrets;
}

void UtilJsonHttp::SendGet(const std::string& apiUrl,
                                                     Receiver httpInterface) {
    StartCoroutine(GetRoutine(apiUrl, std::move(httpInterface)));
}

void UtilJsonHttp::SendPost(const std::string& apiUrl,
                                                              Parameters parameters,
                                                              Receiver httpInterface) {
    StartCoroutine(PostRoutine(apiUrl, std::move(parameters), std::move(httpInterface)));
}

namespace {

// A request that never left still gets its one answer, on a later frame like any other.
engine::Routine Unsent(std::string error, UtilJsonHttp::Receiver receiver) {
    co_await engine::NextFrame{};
    if (receiver) receiver->Unanswered(error);
}

}  // namespace

void UtilJsonHttp::SendSignedPost(
    const std::string& apiUrl, Parameters parameters, Receiver httpInterface, Headers extra) {
    if (const std::optional<std::string> problem = Sign(parameters, apiUrl)) {
        StartCoroutine(Unsent(*problem, std::move(httpInterface)));
        return;
    }
    StartCoroutine(SignedPostRoutine(apiUrl, std::move(parameters),
                                                  std::move(httpInterface), std::move(extra)));
}

void UtilJsonHttp::SendSignedGet(
    const std::string& apiUrl, Parameters parameters, Receiver httpInterface) {
    if (const std::optional<std::string> problem = Sign(parameters, apiUrl)) {
        StartCoroutine(Unsent(*problem, std::move(httpInterface)));
        return;
    }
    StartCoroutine(
        SignedGetRoutine(apiUrl, std::move(parameters), std::move(httpInterface)));
}

std::optional<std::string> UtilJsonHttp::Sign(Parameters& parameters,
                                              const std::string& apiUrl) const {
    if (!parameters.is_object()) parameters = Parameters::object();
    if (parameters.contains(kSignKey)) {
        const std::string problem = "the parameters already hold \"sign\" (duplicate key)";
        engine::Log::Error("UtilJsonHttp: " + engine::LogQuote(PathOf(apiUrl)) + " refused: " +
                           problem);
        return problem;
    }
    const UserManager* manager = Users();
    const std::optional<std::string> sign =
        PaymentSignature::GenerateSignature(parameters, manager ? manager->appKey() : "");
    if (!sign) {
        const std::string problem = "the request cannot be signed; nothing is sent";
        engine::Log::Error("UtilJsonHttp: " + engine::LogQuote(PathOf(apiUrl)) + " refused: " +
                           problem);
        return problem;
    }
    parameters[kSignKey] = *sign;
    return std::nullopt;
}

std::optional<std::string> UtilJsonHttp::BodyOf(const Parameters& parameters,
                                                const std::string& apiUrl) {
    try {
        return parameters.is_object() ? parameters.dump() : std::string("{}");
    } catch (const nlohmann::json::exception&) {
        engine::Log::Error("UtilJsonHttp: " + engine::LogQuote(PathOf(apiUrl)) +
                           " refused: a parameter is not UTF-8 text; nothing is sent");
        return std::nullopt;
    }
}

engine::Routine UtilJsonHttp::GetRoutine(std::string apiUrl,
                                                                  Receiver receiver) {
    Outgoing outgoing{HttpRequest::Method::Get, std::move(apiUrl), "",
                      AccessToken(), ResultRule::A, Secrets()};
    co_await Exchange(std::move(outgoing), std::move(receiver));
}

engine::Routine UtilJsonHttp::PostRoutine(std::string apiUrl, Parameters parameters,
                                                      Receiver receiver) {
    const std::optional<std::string> body = BodyOf(parameters, apiUrl);
    if (!body) {
        co_await Unsent("a parameter is not UTF-8 text; nothing is sent", std::move(receiver));
        co_return;
    }
    Outgoing outgoing{HttpRequest::Method::Post, std::move(apiUrl), *body,
                      "Bearer " + AccessToken(), ResultRule::B,
                      Secrets()};
    co_await Exchange(std::move(outgoing), std::move(receiver));
}

engine::Routine UtilJsonHttp::SignedPostRoutine(std::string apiUrl,
                                                             Parameters parameters,
                                                             Receiver receiver, Headers extra) {
    const std::optional<std::string> body = BodyOf(parameters, apiUrl);
    if (!body) {
        co_await Unsent("a parameter is not UTF-8 text; nothing is sent", std::move(receiver));
        co_return;
    }
    Outgoing outgoing{HttpRequest::Method::Post, std::move(apiUrl), *body,
                      "Bearer " + AccessToken(), ResultRule::C,
                      Secrets()};
    if (parameters.contains(kSignKey) && parameters.at(kSignKey).is_string())
        outgoing.secrets.push_back(parameters.at(kSignKey).get<std::string>());
    for (const HttpRequest::Header& header : extra) outgoing.secrets.push_back(header.second);
    outgoing.extra = std::move(extra);
    co_await Exchange(std::move(outgoing), std::move(receiver));
}

engine::Routine UtilJsonHttp::SignedGetRoutine(std::string apiUrl,
                                                                Parameters parameters,
                                                                Receiver receiver) {
    bool ok = true;
    const std::string query = QueryString::Build(parameters, ok);
    if (!ok) {
        engine::Log::Error("UtilJsonHttp: " + engine::LogQuote(PathOf(apiUrl)) +
                           " refused: a parameter has no text value; nothing is sent");
        co_await Unsent("a parameter has no text value; nothing is sent", std::move(receiver));
        co_return;
    }
    Outgoing outgoing{HttpRequest::Method::Get, apiUrl + query, "",
                      "Bearer " + AccessToken(), ResultRule::C,
                      Secrets()};
    if (parameters.contains(kSignKey) && parameters.at(kSignKey).is_string())
        outgoing.secrets.push_back(parameters.at(kSignKey).get<std::string>());
    co_await Exchange(std::move(outgoing), std::move(receiver));
}

engine::Routine UtilJsonHttp::Exchange(Outgoing outgoing, Receiver receiver) {
    if (mainDomain.empty()) {
        const std::string error = "no backend address (mainDomain) is set";
        engine::Log::Error("UtilJsonHttp: " + engine::LogQuote(PathOf(outgoing.apiUrl)) + ": " +
                           error);
        if (receiver) receiver->Unanswered(error);
        co_return;
    }
    std::vector<HttpRequest::Header> headers = {{"Content-Type", "application/json"},
                                                {"Authorization", outgoing.authorization}};
    for (HttpRequest::Header& header : outgoing.extra) headers.push_back(std::move(header));
    const std::shared_ptr<HttpRequest> request =
        Transport().Send(outgoing.method, mainDomain + outgoing.apiUrl, std::move(headers),
                         std::move(outgoing.body));
    co_await *request;
    if (receiver) Deliver(*request, outgoing.rule, *receiver, outgoing.apiUrl, outgoing.secrets);
}

namespace {

// What a reply looked like, for its one log line: the size and the first bytes with the secrets
// blanked; only the size for rule B, whose replies carry the merchant token.
std::string ReplyExcerpt(UtilJsonHttp::ResultRule rule, const std::string& body,
                         const std::vector<std::string>& secrets) {
    if (rule == UtilJsonHttp::ResultRule::B) return std::to_string(body.size()) + " bytes";
    // Blanked whole first: a secret cut at the end of the shown bytes would not be found.
    const std::string shown = Blanked(body, secrets);
    return std::to_string(body.size()) + " bytes" +
           (shown.empty() ? "" : ", beginning " + LogExcerpt::Beginning(shown));
}

std::string CodeText(std::optional<int32_t> code) {
    return code ? std::to_string(*code) : std::string("that is not a number");
}

}  // namespace

void UtilJsonHttp::Deliver(const HttpRequest& request, ResultRule rule, HttpInterface& receiver,
                           const std::string& apiUrl, const std::vector<std::string>& secrets) {
    const std::string name = engine::LogQuote(PathOf(apiUrl));
    if (request.failed()) {
        const std::string error = Blanked(request.error(), secrets);
        engine::Log::Error("UtilJsonHttp: " + name + " failed: " + engine::LogQuote(error));
        receiver.Unanswered(error);
        return;
    }
    const std::string& body = request.responseBody();
    const JsonParse parsed = ParseJson(body, lenient::kMaxReplyBytes);
    if (!parsed.ok() || !parsed.value->is_object()) {
        const std::string problem =
            "the reply is not a JSON object (" +
            (parsed.ok() ? std::string("not an object") : parsed.error) + ")";
        engine::Log::Error("UtilJsonHttp: " + name + " " + problem + ": " +
                           ReplyExcerpt(rule, body, secrets));
        receiver.Unanswered(problem);
        return;
    }
    const Json& reply = *parsed.value;
    const std::optional<int32_t> code = CodeOf(reply);
    if (rule == ResultRule::B || IsSuccessCode(rule, code)) {
        engine::Log::Info("UtilJsonHttp: " + name + " replied " + ReplyExcerpt(rule, body, secrets));
        receiver.Success(body);
    } else {
        engine::Log::Error("UtilJsonHttp: " + name + " answered failure code " + CodeText(code) +
                           ": " + ReplyExcerpt(rule, body, secrets));
        receiver.Fail(reply);
    }
}
