// gin-tool deposit: one deposit made by the game's own backend client (the merchant token, the
// signed order, the status polling and the credit) in a headless scene whose frames follow the
// wall clock, against the backend given. One JSON line per event on standard output.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "account/CoinText.h"
#include "account/StatsGold.h"
#include "app/MainSceneBuilder.h"
#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "backend/BackendClient.h"
#include "backend/PayManager.h"
#include "backend/UserManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UrlOpener.h"
#include "engine/ui/Text.h"
#include "services/HttpCurlTransport.h"
#include "services/Json.h"
#include "services/SecretStore.h"

namespace {

constexpr int kFailedStatus = 1;
// One day, the 86400 seconds named in the error message of --seconds.
constexpr double kMaxSeconds = 24 * 3600;
// About 62 frames a second.
constexpr auto kFramePeriod = std::chrono::milliseconds(16);

// An empty backend or amount means that the option was not given; ParseOptions relies on this. The
// amount stays text, so it reaches PayInStart exactly as typed.
struct DepositOptions {
    std::string backend;
    std::string amount;
    int64_t coins = MainSceneBuilder::kGuestCoins;
    double seconds = 30;
};

const char* const kUsage =
    "deposit needs --backend URL --amount A [--coins C] [--seconds S]";

// What gin-server takes as an order's amount: up to nine whole digits and two decimals, above 0
// (a number like 1e30 would pass a test for being finite and fail only at the order).
bool IsOrderAmount(const std::string& text) {
    static const std::regex amount(R"([0-9]{1,9}(\.[0-9]{1,2})?)");
    // The pattern alone would let "0.00" through, so one digit from 1 to 9 is required as well.
    // "12.5" and "0.01" pass; ".5", "1.234" and "1e3" do not match the pattern.
    return std::regex_match(text, amount) && text.find_first_of("123456789") != std::string::npos;
}

std::optional<std::string> ReadOption(const std::string& name, const std::string& value,
                                      DepositOptions& options) {
    // A value is stored only after its check, so a refused option leaves its field at the earlier
    // value.
    if (name == "--backend") {
        std::string url = value;
        while (!url.empty() && url.back() == '/') url.pop_back();
        if (!engine::UrlOpener::IsOpenable(url))
            return "deposit: --backend must be an http or https address, got " + Quoted(value);
        options.backend = url;
    } else if (name == "--amount") {
        if (!IsOrderAmount(value))
            return "deposit: --amount must be a number of coins above 0 with up to nine whole "
                   "digits and two decimals, got " +
                   Quoted(value);
        options.amount = value;
    } else if (name == "--coins") {
        const std::optional<int64_t> coins = CoinText::ParseWhole(value);
        if (!coins)
            return "deposit: --coins must be a balance (whole coins), got " + Quoted(value);
        options.coins = *coins;
    } else if (name == "--seconds") {
        const auto seconds = ParseFiniteNumber(value);
        if (!seconds || *seconds <= 0 || *seconds > kMaxSeconds)
            return "deposit: --seconds must be a number of seconds above 0 and at most 86400, "
                   "got " +
                   Quoted(value);
        options.seconds = *seconds;
    } else {
        return "deposit: unknown option " + Quoted(name);
    }
    return std::nullopt;
}

// Each option as "--name value" or "--name=value"; an error message when they cannot be used.
std::optional<std::string> ParseOptions(const ToolArgs& args, DepositOptions& options) {
    const auto read = [&options](const std::string& name, const std::string& value) {
        return ReadOption(name, value, options);
    };
    if (auto error = ReadNamedOptions(args, "deposit", read)) return error;
    // Only these two are required; --coins and --seconds have defaults.
    if (options.backend.empty() || options.amount.empty()) return std::string(kUsage);
    return std::nullopt;
}

void Print(const Json& event) {
    std::fputs((WriteJson(event) + "\n").c_str(), stdout);
    // Flushed per event, so a reader at the other end of a pipe sees each one as it happens and
    // not at the end of the run.
    std::fflush(stdout);
}

// A fresh folder for the run's protected store, removed with it.
class FreshFolder {
public:
    FreshFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gin-deposit-XXXXXX").string();
        // mkdtemp writes the name it chose over the XXXXXX in the pattern. When it fails, path_
        // stays empty, which RunDepositCommand takes as the sign to stop.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~FreshFolder() {
        // The overload with an error code is used because a destructor must not throw; a folder
        // that cannot be removed is left behind.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The headless scene of one deposit and the events it prints.
class DepositRun {
public:
    // The wallet is built before the client, and every listener is added before Run steps the
    // first frame, so no answer can be missed. The listeners hold `this`, so the object has to
    // stay where it is while the scene lives.
    explicit DepositRun(const DepositOptions& options) : options_(options) {
        transport_ = std::make_shared<HttpCurlTransport>();
        BuildWallet();
        // Its first frame asks for the token.
        BackendClient* client = BackendClient::Build(scene_, nullptr, options.backend, transport_);
        pay_ = client->pay;
        pay_->OnPayInStartAnswerCB.Add([this](const PayInAnswer& a) { OrderAnswered(a); });
        pay_->OnPayInSearchAnswerCB.Add([this](const PayInAnswer& a) { StatusAnswered(a); });
        client->users->OnTokenAnswerCB.Add(
            [this](bool stored, const std::string& problem) { TokenAnswered(stored, problem); });
    }

    int Run() {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const auto limit = std::chrono::duration<double>(options_.seconds);
        Clock::time_point last = start;
        // The listeners run the deposit from inside Step: token, then order, then status answers.
        // The loop ends when one of them, or the time limit, sets status_.
        while (!status_) {
            const Clock::time_point next = last + kFramePeriod;
            transport_->WaitForActivity(static_cast<int>(kFramePeriod.count()));
            // The wait above may end early when there is traffic; this keeps the frame from
            // starting before its 16 ms are over.
            std::this_thread::sleep_until(next);
            const Clock::time_point now = Clock::now();
            // The step is the time that really passed, so a frame that took 40 ms moves the
            // scene's clock by 40 ms and its timers keep to the wall clock.
            scene_.Step(std::chrono::duration<float>(now - last).count());
            last = now;
            // Checked after the step, so a credit or an error that arrives in the last frame
            // counts and no timeout is printed over it.
            if (!status_ && now - start >= limit) {
                Print({{"event", "timeout"}, {"seconds", options_.seconds}});
                status_ = kFailedStatus;
            }
        }
        return *status_;
    }

private:
    // A wallet holding the balance of --coins. Its text is read when the order is made and again
    // when it is paid, to tell whether the coins arrived.
    void BuildWallet() {
        engine::GameObject* gold = scene_.CreateGameObject("Gold");
        scene_.CreateGameObject("Amount", &gold->transform())->AddComponent<engine::Text>();
        wallet_ = gold->AddComponent<StatsGold>();
        wallet_->SetCoinsQuietly(options_.coins);
    }

    // Returns nothing, so that the listeners can leave with `return Fail(...)`; the run ends when
    // the current frame is done.
    void Fail(const std::string& stage, const std::string& message) {
        Print({{"event", "error"}, {"stage", stage}, {"message", message}});
        status_ = kFailedStatus;
    }

    void TokenAnswered(bool stored, const std::string& problem) {
        if (!stored) return Fail("token", problem);
        Print({{"event", "token_stored"}});
        // The order waits for the stored token, so a deposit is started once and only after the
        // sign-in of the merchant succeeded.
        pay_->PayInStart(options_.amount);
    }

    void OrderAnswered(const PayInAnswer& answer) {
        // An order without an id could not be followed to its payment, so it ends the run like a
        // missing one.
        if (!answer.order || answer.order->Id.empty())
            return Fail("order", answer.problem.empty() ? "no order id" : answer.problem);
        Print({{"event", "order_created"},
               {"platform_order_id", answer.order->Id},
               {"merchant_order_id", pay_->merchant_order_id()},
               {"page_url", answer.page_url},
               {"page_opened", answer.pageOpened}});
        // Taken before any status answer is handled, as the value the credit is measured against.
        coinsBefore_ = wallet_->AmountTxt();
    }

    void StatusAnswered(const PayInAnswer& answer) {
        // A status request that brought no order is reported but does not end the run; later
        // answers may still do so, up to the time limit.
        if (!answer.order) {
            Print({{"event", "status"}, {"problem", answer.problem}});
            return;
        }
        const PayInReturn& order = *answer.order;
        Print({{"event", "status"},
               {"platform_order_id", order.Id},
               {"status", order.Status},
               {"status_desc", order.StatusDesc},
               {"amount", order.Amount}});
        if (order.Status != PayInReturn::kStatusPaid) return;
        // The credit has to be in the wallet before this listener runs: a paid order with an
        // unchanged balance text is reported as refused.
        if (wallet_->AmountTxt() == coinsBefore_) return Fail("credit", "the paid amount was refused");
        Print({{"event", "credit"},
               {"coins_before", coinsBefore_},
               {"coins_after", wallet_->AmountTxt()}});
        status_ = 0;
    }

    DepositOptions options_;
    std::shared_ptr<HttpCurlTransport> transport_;
    // Declared after the transport, so the scene and its components are destroyed before this
    // object lets go of the transport.
    engine::Scene scene_;
    StatsGold* wallet_ = nullptr;
    PayManager* pay_ = nullptr;
    std::string coinsBefore_;
    // Empty while the deposit is under way; afterwards the exit status, 0 only after a credit.
    std::optional<int> status_;
};

}  // namespace

int RunDepositCommand(const ToolArgs& args) {
    DepositOptions options;
    if (auto error = ParseOptions(args, options)) return BadArguments(*error);
    // Declared before the run, so the folder is removed only after the scene and its client are
    // gone.
    FreshFolder folder;
    if (folder.path().empty()) {
        Print({{"event", "error"}, {"stage", "start"}, {"message", "no temporary folder"}});
        return kFailedStatus;
    }
    // Opened before the client is built, so the secrets of this run go to the fresh folder and not
    // to the player's store.
    SecretStore::OpenInstance(folder.path() / "secrets.json");
    return DepositRun(options).Run();
}
