#include "app/LoadPlayer.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "server/RequestSignature.h"
#include "server/UtcTime.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kJson = "application/json";
const char* const kRecordFolder = "Rummy_Data";
// Far above any reply of the API; the server's record limit is lower.
constexpr size_t kMaxReplyBytes = 1 << 20;

// The refusals the API documents: the sign-in family's codes, the ledger's, and the merchant
// backend's envelope codes. Any other code is a failure.
bool Documented(int code) {
    static const std::set<int> codes = {8,   11,  12,  37,  38,  74,  78,  100, 101, 102, 103,
                                        104, 105, 106, 107, 108, 109, 110, 111, 112, 120, 121,
                                        122, 400, 401, 403, 404, 409, 410};
    return codes.count(code) > 0;
}

std::int64_t UnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// 21 digits: the UTC time and four more, unique across the run's players unless more than 9000
// orders fall into one millisecond.
std::string NextMerchantOrderId() {
    static std::atomic<int> counter{0};
    return server::UtcTime::CompactDigits(UnixMs()) + std::to_string(1000 + counter++ % 9000);
}

std::string SignatureOf(const Json& parameters, const std::string& key) {
    server::RequestSignature::Parameters entries;
    for (const auto& [name, value] : parameters.items())
        entries.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    return server::RequestSignature::Generate(entries, key);
}

Json OrderBody(const std::string& amount, const std::string& key) {
    Json order = {{"merchant_order_id", NextMerchantOrderId()},
                  {"amount", amount},
                  {"commodity_name", "Load Test"},
                  {"commodity_desc", "Load Test"},
                  {"merchant_user_id", "load"},
                  {"merchant_username", "load"},
                  {"merchant_user_email", "load@load.test"},
                  {"merchant_user_addr", "load"},
                  {"merchant_user_phone", "123456789"},
                  {"pay_code", "WALLET"}};
    order["sign"] = SignatureOf(order, key);
    return order;
}

long long IntegerOr(const Json& body, const char* name, long long fallback) {
    const auto found = body.find(name);
    return found != body.end() && found->is_number_integer() ? found->get<long long>() : fallback;
}

std::string TextOr(const Json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get<std::string>() : "";
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

Json LoadPlayer::Entry::Body() const {
    Json body = {{"kind", kind}, {"key", key}};
    if (kind != "free_coins") body["amount"] = amount;
    return body;
}

LoadPlayer::LoadPlayer(const LoadSettings& settings, int index, std::uint32_t seed)
    : settings_(settings), index_(index),
      backend_(static_cast<size_t>(index) % settings.backends.size()), random_(seed) {
    email_ = "load-" + settings.runId + "-" + std::to_string(index) + "@load.test";
    password_ = "load-" + std::to_string(random_()) + "-" + std::to_string(random_());
}

// ---- requests

LoadPlayer::Answer LoadPlayer::Call(const std::string& endpoint, const Send& send, bool html) {
    const Clock::time_point start = Clock::now();
    const LoadHttp::Reply reply = send(settings_.backends[backend_]);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Answer answer;
    if (!reply.delivered) {
        // As a load balancer would: the next request goes to the next instance.
        backend_ = (backend_ + 1) % settings_.backends.size();
        lastOutcome_ = "no reply (" + reply.transportError + ")";
        stats_->Failure(endpoint, ms, lastOutcome_);
        return answer;
    }
    if (html) {
        if (reply.status != 200) {
            stats_->Failure(endpoint, ms, "HTTP " + std::to_string(reply.status));
            return answer;
        }
        answer.kind = Answer::Kind::Ok;
        answer.page = reply.body;
        stats_->Success(endpoint, ms);
        return answer;
    }
    JsonParse parsed = ParseJson(reply.body, kMaxReplyBytes);
    if (!parsed.ok() || !parsed.value->is_object()) {
        stats_->Failure(endpoint, ms, "HTTP " + std::to_string(reply.status) + ", not JSON");
        return answer;
    }
    answer.body = std::move(*parsed.value);
    answer.code = static_cast<int>(IntegerOr(answer.body, "code", reply.status == 200 ? 0 : -1));
    lastOutcome_ = "HTTP " + std::to_string(reply.status) + ", code " + std::to_string(answer.code) +
                   " " + TextOr(answer.body, "message");
    if (reply.status != 200) {
        stats_->Failure(endpoint, ms, "HTTP " + std::to_string(reply.status));
    } else if (answer.code == 0) {
        answer.kind = Answer::Kind::Ok;
        stats_->Success(endpoint, ms);
    } else if (Documented(answer.code)) {
        answer.kind = Answer::Kind::Refused;
        stats_->Refusal(endpoint, ms, answer.code);
    } else {
        stats_->Failure(endpoint, ms, "code " + std::to_string(answer.code));
    }
    return answer;
}

void LoadPlayer::Problem(const std::string& what) {
    problems_.push_back("player " + std::to_string(index_) + ": " + what);
}

std::vector<std::string> LoadPlayer::Bearer() const {
    return {"Authorization: Bearer " + idToken_};
}

// ---- session

bool LoadPlayer::TakeSession(const Answer& answer) {
    if (answer.kind != Answer::Kind::Ok) return false;
    const std::string id = TextOr(answer.body, "idToken");
    const std::string refresh = TextOr(answer.body, "refreshToken");
    const auto user = answer.body.find("user");
    const std::string userId = user != answer.body.end() && user->is_object()
                                   ? TextOr(*user, "userId")
                                   : "";
    if (id.empty() || refresh.empty() || userId.empty()) {
        Problem("a session reply without its tokens or user id");
        return false;
    }
    if (!userId_.empty() && userId != userId_) Problem("a sign-in answered another user id");
    idToken_ = id;
    refreshToken_ = refresh;
    userId_ = userId;
    return true;
}

LoadPlayer::Answer LoadPlayer::SendCredentials(const std::string& endpoint) {
    const std::string body = Json{{"email", email_}, {"password", password_}}.dump();
    return Call("POST " + endpoint, [&](const std::string& base) {
        return http_.Post(base + endpoint, body, kJson);
    });
}

bool LoadPlayer::SignIn(const std::string& endpoint) {
    return TakeSession(SendCredentials(endpoint));
}

// Sign-ups from one address are spaced out by the server (102 says when to try again), and a
// reply may be lost; both are tried again for a while.
bool LoadPlayer::Register() {
    for (int attempt = 0; attempt < kSignUpAttempts; ++attempt) {
        const Answer answer = SendCredentials("/v1/identity/accounts");
        if (TakeSession(answer)) return true;
        // Made by an earlier try whose reply was lost.
        if (answer.kind == Answer::Kind::Refused && answer.code == 8)
            return SignIn("/v1/identity/sign-in");
        if (answer.kind == Answer::Kind::Refused && answer.code != 102) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + random_() % 200));
    }
    return false;
}

bool LoadPlayer::Refresh() {
    const std::string body = Json{{"refreshToken", refreshToken_}}.dump();
    const Answer answer = Call("POST /v1/identity/token", [&](const std::string& base) {
        return http_.Post(base + "/v1/identity/token", body, kJson);
    });
    if (TakeSession(answer)) return true;
    // A refresh token spent by a request whose reply was lost: the password signs in again.
    return SignIn("/v1/identity/sign-in");
}

bool LoadPlayer::Verify(std::string& problem) {
    const Answer sent =
        Call("POST /v1/identity/user/verification-mail", [&](const std::string& base) {
            return http_.Post(base + "/v1/identity/user/verification-mail", "{}", kJson, Bearer());
        });
    if (sent.kind != Answer::Kind::Ok) {
        problem = "no verification mail was sent (code " + std::to_string(sent.code) + ")";
        return false;
    }
    std::string link;
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(settings_.outbox, ec)) {
        std::ifstream in(file.path());
        const std::string mail((std::istreambuf_iterator<char>(in)), {});
        if (!Contains(mail, ("To: " + email_ + "\n").c_str())) continue;
        const size_t at = mail.find("http");
        if (at != std::string::npos) link = mail.substr(at, mail.find('\n', at) - at);
    }
    if (link.empty()) {
        problem = "no verification mail for " + email_ + " in " + settings_.outbox.string();
        return false;
    }
    const Answer opened = Call("GET /v1/identity/verify-email",
                               [&](const std::string&) { return http_.Get(link); }, true);
    const Answer user = Call("GET /v1/identity/user", [&](const std::string& base) {
        return http_.Get(base + "/v1/identity/user", Bearer());
    });
    const auto account = user.body.find("user");
    if (opened.kind != Answer::Kind::Ok || account == user.body.end() ||
        !account->value("emailVerified", false)) {
        problem = "the verification link did not verify " + email_;
        return false;
    }
    return true;
}

bool LoadPlayer::TakeMerchantToken() {
    const std::string body =
        Json{{"app_id", settings_.appId}, {"app_key", settings_.appKey}}.dump();
    const Answer answer = Call("POST /v1/auth/merchant/token", [&](const std::string& base) {
        return http_.Post(base + "/v1/auth/merchant/token", body, kJson, {"Authorization: Bearer"});
    });
    merchantToken_ = TextOr(answer.body, "access_token");
    return !merchantToken_.empty();
}

bool LoadPlayer::Join(std::string& problem) {
    if (!Register()) {
        problem = "the account " + email_ + " could not be made: " + lastOutcome_;
        return false;
    }
    if (!settings_.outbox.empty() && !Verify(problem)) return false;
    if (!TakeMerchantToken()) {
        problem = "no merchant token: " + lastOutcome_;
        return false;
    }
    if (settings_.ledger) {
        const Answer ledger = Call("GET /v1/ledger", [&](const std::string& base) {
            return http_.Get(base + "/v1/ledger", Bearer());
        });
        if (ledger.kind != Answer::Kind::Ok || !ledger.body.contains("balance")) {
            problem = "no opening balance: " + lastOutcome_;
            return false;
        }
        openingBalance_ = IntegerOr(ledger.body, "balance", 0);
    }
    return true;
}

// ---- flows

void LoadPlayer::Play(Clock::time_point until) {
    stats_ = &playStats_;
    while (Clock::now() < until) {
        switch (settings_.mix.Pick(random_)) {
        case LoadMix::Flow::WriteRecord: WriteRecord(); break;
        case LoadMix::Flow::ReadRecord: ReadRecord(); break;
        case LoadMix::Flow::ForeignWrite: ForeignWrite(); break;
        case LoadMix::Flow::Order: PlaceOrder(true); break;
        case LoadMix::Flow::Poll: Poll(); break;
        case LoadMix::Flow::Refresh: Refresh(); break;
        case LoadMix::Flow::SignIn: SignIn("/v1/identity/sign-in"); break;
        case LoadMix::Flow::Entry:
            if (random_() % 5 == 0)
                PostEntry("stop_penalty", -50);
            else
                PostEntry("round", static_cast<int>(random_() % 71) - 30);
            break;
        case LoadMix::Flow::Withdraw:
            PostEntry("withdrawal", 1 + static_cast<int>(random_() % 20));
            break;
        case LoadMix::Flow::DepositRound: DepositRound(); break;
        case LoadMix::Flow::Count: break;
        }
    }
}

void LoadPlayer::AfterRefusal(const Answer& answer) {
    if (answer.kind == Answer::Kind::Refused && answer.code == 103) Refresh();
}

void LoadPlayer::WriteRecord() {
    const long long version = ++recordSent_;
    const std::string body =
        Json{{"owner", userId_}, {"version", version}, {"player", index_}}.dump();
    const std::string path = std::string("/v1/cloud/") + kRecordFolder + "/" + userId_;
    const Answer answer = Call("POST /v1/cloud/{path}", [&](const std::string& base) {
        return http_.Post(base + path, body, kJson, Bearer());
    });
    if (answer.kind == Answer::Kind::Ok) recordAcknowledged_ = version;
    AfterRefusal(answer);
    if (answer.kind == Answer::Kind::Ok && random_() % 3 == 0) ReadRecord();
}

bool LoadPlayer::ReadRecord() {
    const long long acknowledged = recordAcknowledged_;
    const std::string path = std::string("/v1/cloud/") + kRecordFolder + "/" + userId_;
    const Answer answer = Call("GET /v1/cloud/{path}", [&](const std::string& base) {
        return http_.Get(base + path, Bearer());
    });
    AfterRefusal(answer);
    if (answer.kind != Answer::Kind::Ok) return false;
    if (!answer.body.value("found", false)) {
        if (acknowledged > 0)
            Problem("the record is gone after version " + std::to_string(acknowledged) +
                    " was acknowledged");
        return true;
    }
    const JsonParse record = ParseJson(TextOr(answer.body, "json"), kMaxReplyBytes);
    if (!record.ok() || !record.value->is_object()) {
        Problem("the record is not a JSON object");
        return true;
    }
    if (TextOr(*record.value, "owner") != userId_)
        Problem("the record holds another player's writing");
    const long long version = IntegerOr(*record.value, "version", -1);
    if (version < acknowledged || version > recordSent_)
        Problem("the record is version " + std::to_string(version) + ", acknowledged " +
                std::to_string(acknowledged) + ", sent " + std::to_string(recordSent_));
    return true;
}

void LoadPlayer::ForeignWrite() {
    if (!peers_ || peers_->size() < 2) return;
    const std::string& other = (*peers_)[random_() % peers_->size()];
    if (other == userId_ || other.empty()) return;
    const std::string body = Json{{"owner", userId_}, {"version", -1}}.dump();
    const std::string path = std::string("/v1/cloud/") + kRecordFolder + "/" + other;
    const Answer answer = Call("POST /v1/cloud/{path}", [&](const std::string& base) {
        return http_.Post(base + path, body, kJson, Bearer());
    });
    if (answer.kind == Answer::Kind::Ok) Problem("another player's record took this player's write");
    AfterRefusal(answer);
}

void LoadPlayer::PlaceOrder(bool forPlayer) {
    const int amount = 1 + static_cast<int>(random_() % 50);
    const std::string body = OrderBody(std::to_string(amount), settings_.appKey).dump();
    std::vector<std::string> headers = {"Authorization: Bearer " + merchantToken_};
    if (forPlayer) headers.push_back("X-Player-Token: " + idToken_);
    const Answer answer = Call("POST /v1/payment/payin", [&](const std::string& base) {
        return http_.Post(base + "/v1/payment/payin", body, kJson, headers);
    });
    if (answer.kind == Answer::Kind::Refused && answer.code == 401) TakeMerchantToken();
    if (answer.kind != Answer::Kind::Ok) return;
    const auto data = answer.body.find("data");
    const std::string id = data != answer.body.end() && data->is_object() ? TextOr(*data, "Id") : "";
    if (id.empty()) return Problem("an order was made without an id");
    if (!forPlayer) {
        ordersOfNoPlayer_.push_back(id);
        Order order{id, amount};
        CheckStatus(order);
        return;
    }
    orders_.push_back({id, amount});
    Order& order = orders_.back();
    Call("GET /pay/{order}",
         [&](const std::string& base) { return http_.Get(base + "/pay/" + id); }, true);
    if (!Pay(order)) return;
    if (random_() % 4 == 0) Pay(order);
    CheckStatus(order);
}

bool LoadPlayer::Pay(Order& order) {
    const Answer answer = Call(
        "POST /pay/{order}",
        [&](const std::string& base) {
            return http_.Post(base + "/pay/" + order.id, "action=pay",
                              "application/x-www-form-urlencoded");
        },
        true);
    if (answer.kind != Answer::Kind::Ok) return false;
    if (Contains(answer.page, "Payment received.")) {
        if (++order.paymentsReceived > 1) Problem("order " + order.id + " was charged twice");
        order.paidAcknowledged = true;
    } else if (!Contains(answer.page, "paid already")) {
        Problem("the page of order " + order.id + " answered Pay with neither outcome");
    }
    return true;
}

bool LoadPlayer::CheckStatus(Order& order) {
    const std::string target =
        "/v1/payment/check/payin?oid=" + order.id +
        "&sign=" + SignatureOf(Json{{"oid", order.id}}, settings_.appKey);
    const Answer answer = Call("GET /v1/payment/check/payin", [&](const std::string& base) {
        return http_.Get(base + target, {"Authorization: Bearer " + merchantToken_});
    });
    if (answer.kind == Answer::Kind::Refused && answer.code == 401) TakeMerchantToken();
    if (answer.kind != Answer::Kind::Ok) return false;
    const auto data = answer.body.find("data");
    const long long status = data != answer.body.end() && data->is_object()
                                 ? IntegerOr(*data, "Status", -1)
                                 : -1;
    if (order.paidAcknowledged && status != 1)
        Problem("order " + order.id + " was paid but its status is " + std::to_string(status));
    if (status == 1) order.paidAcknowledged = true;
    return true;
}

void LoadPlayer::Poll() {
    if (orders_.empty()) return PlaceOrder(true);
    CheckStatus(orders_[random_() % orders_.size()]);
}

void LoadPlayer::DepositRound() {
    if (TakeMerchantToken()) PlaceOrder(false);
}

void LoadPlayer::PostEntry(const std::string& kind, int amount) {
    Entry entry{kind, "load-" + settings_.runId + "-" + std::to_string(index_) + "-" +
                          std::to_string(++entryCounter_),
                amount};
    switch (SendEntry(entry)) {
    case Posted::AppliedNow: entry.state = EntryState::Applied; break;
    case Posted::AlreadyKnown:
        Problem("the new key " + entry.key + " was known to the ledger already");
        entry.state = EntryState::Applied;
        break;
    case Posted::Refused: entry.state = EntryState::Refused; break;
    case Posted::NoAnswer: entry.state = EntryState::Unknown; break;
    }
    entries_.push_back(entry);
}

LoadPlayer::Posted LoadPlayer::SendEntry(const Entry& entry) {
    const std::string body = entry.Body().dump();
    const Answer answer = Call("POST /v1/ledger/entries", [&](const std::string& base) {
        return http_.Post(base + "/v1/ledger/entries", body, kJson, Bearer());
    });
    AfterRefusal(answer);
    // A session run out or a slow-down says nothing of the entry: it is sent again at the end.
    if (answer.kind == Answer::Kind::Refused && answer.code != 103 && answer.code != 102)
        return Posted::Refused;
    if (answer.kind != Answer::Kind::Ok) return Posted::NoAnswer;
    // A key the ledger has seen answers "applied": false and changes nothing.
    return answer.body.value("applied", false) ? Posted::AppliedNow : Posted::AlreadyKnown;
}

// ---- the check at the end

std::vector<std::string> LoadPlayer::Check() {
    stats_ = &checkStats_;
    // Through another instance than the one played on, when there are several.
    backend_ = (static_cast<size_t>(index_) + 1) % settings_.backends.size();
    if (!Refresh()) {
        Problem("cannot sign in for the check");
        return problems_;
    }
    TakeMerchantToken();
    if (recordSent_ > 0 && !ReadRecord()) Problem("the record could not be read for the check");
    const int credited = CheckOrders();
    if (settings_.ledger) CheckLedger(credited);
    return problems_;
}

int LoadPlayer::CheckOrders() {
    int credited = 0;
    for (Order& order : orders_) {
        const bool acknowledged = order.paidAcknowledged;
        order.paidAcknowledged = false;
        if (!CheckStatus(order)) {
            Problem("the status of order " + order.id + " could not be read for the check");
            continue;
        }
        if (acknowledged && !order.paidAcknowledged)
            Problem("order " + order.id + " was acknowledged paid and is not");
        if (!order.paidAcknowledged) continue;
        credited += order.amount;
        // A settled order is never charged again: Pay must answer "paid already" now.
        const int received = order.paymentsReceived;
        order.paymentsReceived = 1;
        Pay(order);
        order.paymentsReceived = std::max(received, order.paymentsReceived);
    }
    return credited;
}

void LoadPlayer::CheckLedger(int credited) {
    long long expected = openingBalance_ + credited;
    int resent = 0;
    for (Entry& entry : entries_) {
        if (entry.state == EntryState::Unknown) {
            const Posted posted = SendEntry(entry);
            if (posted == Posted::NoAnswer) {
                Problem("entry " + entry.key + " could not be settled for the check");
                continue;
            }
            entry.state = posted == Posted::Refused ? EntryState::Refused : EntryState::Applied;
        } else if (entry.state == EntryState::Applied && resent++ < kEntriesResent) {
            if (SendEntry(entry) == Posted::AppliedNow)
                Problem("the acknowledged entry " + entry.key + " was not in the ledger");
        }
        if (entry.state == EntryState::Applied) expected += entry.Change();
    }
    const Answer ledger = Call("GET /v1/ledger", [&](const std::string& base) {
        return http_.Get(base + "/v1/ledger", Bearer());
    });
    expectedBalance_ = expected;
    if (ledger.kind != Answer::Kind::Ok) return Problem("the balance could not be read");
    const long long balance = IntegerOr(ledger.body, "balance", -1);
    if (balance != expected)
        Problem("the balance is " + std::to_string(balance) + ", the acknowledged entries and " +
                "paid orders make " + std::to_string(expected));
}

int LoadPlayer::PaidOrders() const {
    int paid = 0;
    for (const Order& order : orders_) paid += order.paidAcknowledged ? 1 : 0;
    return paid;
}

int LoadPlayer::AppliedEntries() const {
    int applied = 0;
    for (const Entry& entry : entries_) applied += entry.state == EntryState::Applied ? 1 : 0;
    return applied;
}

LoadAcknowledged LoadPlayer::Acknowledged() const {
    LoadAcknowledged acknowledged;
    acknowledged.userId = userId_;
    acknowledged.recordPath = std::string(kRecordFolder) + "/" + userId_;
    acknowledged.recordAcknowledged = recordAcknowledged_;
    acknowledged.recordSent = recordSent_;
    for (const Order& order : orders_)
        acknowledged.orders.push_back({order.id, order.paidAcknowledged, true});
    for (const std::string& id : ordersOfNoPlayer_) acknowledged.orders.push_back({id, false, false});
    for (const Entry& entry : entries_)
        if (entry.state == EntryState::Applied)
            acknowledged.entries.push_back({entry.kind, entry.key, entry.Change()});
    acknowledged.balance = expectedBalance_;
    return acknowledged;
}
